// Runs inside the page's module before the game starts. The game's data folder is /saves, kept in
// the browser's IndexedDB: it is read back before main runs, and the game calls Module.syncSaves()
// whenever what it wrote should reach IndexedDB.
Module['arguments'] = Module['arguments'] || ['--data-dir', '/saves'];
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
