// Runs inside the page's module before the game starts. The game's data folder is /saves, kept in
// the browser's IndexedDB: it is read back before main runs, and the game calls Module.syncSaves()
// whenever what it wrote should reach IndexedDB.
Module['arguments'] = Module['arguments'] || ['--data-dir', '/saves'];
// A tester's page address may name a games service on this machine, as the desktop's option does:
// ?analytics-url=http://127.0.0.1:PORT/v. Never another machine: a link must not be able to send a
// player's sessions elsewhere.
(function () {
  var url = new URLSearchParams(location.search).get('analytics-url');
  if (!url) {
    return;
  }
  var host = '';
  try {
    host = new URL(url).hostname;
  } catch (error) {
  }
  if (host === '127.0.0.1' || host === 'localhost' || host === '[::1]') {
    Module['arguments'].push('--analytics-url', url);
  } else {
    console.warn('lanternfall: analytics-url ' + url + ' ignored: only a service on this machine is taken from the address');
  }
})();
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  addRunDependency('saves');
  FS.syncfs(true, function (error) {
    if (error) {
      // Private windows may have no IndexedDB: the game still plays, without keeping progress.
      console.warn('lanternfall: saved progress could not be read (' + error + ')');
    }
    removeRunDependency('saves');
  });
});

(function () {
  var running = false;
  var again = false;
  Module['syncSaves'] = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) {
        console.warn('lanternfall: progress could not be saved (' + error + ')');
      }
      if (again) {
        again = false;
        Module['syncSaves']();
      }
    });
  };
})();

// The game asks for a web page (the privacy page) while it handles a tap, in the frame after the
// browser's own event. A page opened from a frame is a pop-up that browsers block, unless the
// player's gesture is still active (a mouse press is, a touch only once the finger lifts); so the
// page opens at once when it may, and otherwise from the handler of the tap's release.
(function () {
  var waiting = null;
  function open(url) {
    window.open(url, '_blank', 'noopener,noreferrer');
  }
  Module['openUrl'] = function (url) {
    var activation = navigator.userActivation;
    if (activation && activation.isActive) {
      open(url);
      return;
    }
    waiting = { url: url, since: performance.now() };
  };
  function released() {
    // Only the tap that asked: a later one, seconds on, must not open a page out of nowhere.
    if (waiting && performance.now() - waiting.since < 2000) {
      open(waiting.url);
    }
    waiting = null;
  }
  ['pointerup', 'touchend', 'mouseup', 'keyup'].forEach(function (type) {
    window.addEventListener(type, released, true);
  });
})();
