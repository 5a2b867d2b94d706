/*
 * Turns the argument list into an options record or a one-line error, and works out where saves go
 * when no folder was named. parse walks the arguments once, left to right, and stops at the first
 * fault, so the options of a failed result are filled only up to there and the error must be
 * looked at first. Small helpers check values that have a form of their own, such as times, seeds
 * and ad requests. defaultDataDir is separate: parse does not call it, so a caller asks for it
 * when it needs a folder.
 */
#include "app/CommandLine.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "kit/analytics/ServiceAddress.hpp"

namespace lf {

namespace {

// Game time is counted in frames of whole numbers; beyond this the count would overflow.
constexpr double kMaxSeconds = 10'000'000;

// Takes a number that fills the whole text, from 0 to kMaxSeconds inclusive. out is written even
// on failure, so callers must not use it then.
bool parseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // strtod consumes nothing of an empty text, which would leave end at the text's end and pass
    // as 0, hence the first test. "5s" fails because end stops at the s, while "inf" and "nan",
    // which strtod does read, fail isfinite.
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out) && out >= 0 &&
           out <= kMaxSeconds;
}

bool parseSeed(const std::string& text, uint64_t& out) {
    // from_chars takes neither leading blanks nor a sign for an unsigned number, so "-1" is
    // refused instead of wrapping round. 18446744073709551616, one above the largest 64-bit value,
    // comes back with an error code, and "12x" leaves ptr at the x.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

bool parseShowAd(const std::string& text, ShowAdRequest& out) {
    auto at = text.find('@');
    if (at == std::string::npos) {
        return false;
    }
    std::string format = text.substr(0, at);
    if (format == "interstitial") {
        out.format = ShowAdRequest::Format::Interstitial;
    } else if (format == "rewarded") {
        out.format = ShowAdRequest::Format::Rewarded;
    } else {
        return false;
    }
    return parseSeconds(text.substr(at + 1), out.gameSeconds);
}

// NAME@SECONDS, where NAME is a button's object name.
bool parsePress(const std::string& text, PressRequest& out) {
    // The last @ divides the text, so a button's name may hold one itself: "A@B@2" presses "A@B"
    // at 2 seconds. An @ at index 0 would leave the name empty.
    auto at = text.rfind('@');
    if (at == std::string::npos || at == 0) {
        return false;
    }
    out.button = text.substr(0, at);
    return parseSeconds(text.substr(at + 1), out.gameSeconds);
}

// The kit's codes are two capitals ("FR"); "fr" is taken as "FR".
bool parseLanguage(const std::string& text, std::string& out) {
    // The casts matter: isalpha and toupper are undefined for negative char values, which bytes
    // above 127 can be.
    if (text.size() != 2 || !std::isalpha(static_cast<unsigned char>(text[0])) ||
        !std::isalpha(static_cast<unsigned char>(text[1]))) {
        return false;
    }
    out.clear();
    for (char c : text) {
        out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return true;
}

} // namespace

std::optional<std::filesystem::path> CommandLine::defaultDataDir(std::string* note) {
    std::string said;
    // Relative paths in these variables are invalid and ignored: they would move with the working folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        if (std::filesystem::path(xdg).is_absolute()) {
            return std::filesystem::path(xdg) / "lanternfall";
        }
        // The complaint is kept until the folder finally used is known, since the note names both.
        said = "XDG_DATA_HOME is not an absolute path ('" + std::string(xdg) + "'), so it is ignored";
    }
    if (const char* home = std::getenv("HOME"); home && *home && std::filesystem::path(home).is_absolute()) {
        auto dir = std::filesystem::path(home) / ".local/share/lanternfall";
        if (note && !said.empty()) {
            *note = said + "; saving in " + dir.string();
        }
        return dir;
    }
    // The working folder may be gone; that only matters when no other folder was named.
    std::error_code ec;
    // This overload reports failure through the error code; the one without it throws when the
    // working folder cannot be read.
    auto here = std::filesystem::current_path(ec);
    if (ec) {
        return std::nullopt;
    }
    auto dir = here / "lanternfall-data";
    if (note) {
        *note = (said.empty() ? "XDG_DATA_HOME is unset" : said) +
                " and HOME is unset or not an absolute path; saving in " + dir.string();
    }
    return dir;
}

std::string CommandLine::usage() {
    return "usage: lanternfall [--headless] [--data-dir DIR] [--content DIR] [--language CODE] [--seconds "
           "N]\n"
           "                  [--autoplay] [--no-boost] [--seed N] [--summary] [--progress-every S] "
           "[--screenshot FILE] [--screenshot-when OBJECT] [--page TAB]\n"
           "                  [--analytics-url URL] [--verbose] [--draw-stats] [--help]\n"
           "testers:          [--show-ad interstitial|rewarded@SECONDS]... [--ads-fault "
           "load|display|never-init]\n"
           "                  [--press BUTTON@SECONDS]...\n"
           "designers:        [--watch] (the window restarts the stage when the content folder "
           "changes)\n"
           "exit codes: 0 done, 1 no window or data folder could be used, 2 bad options,\n"
           "            3 the last save did not reach the disk, 4 another game is using the data folder,\n"
           "            5 the standard output could not be written\n";
}

CommandLine::Result CommandLine::parse(const std::vector<std::string>& args) {
    Result r;
    CommandLine& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the value after the current option and moves i past it, so the loop does not
        // read it as an option. Whatever comes next is taken, even a text starting with dashes:
        // "--seed --summary" fails as a bad seed. a was bound before i moves, so messages still
        // name the option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--no-boost") {
            o.noBoost = true;
        } else if (a == "--summary") {
            o.summary = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--draw-stats") {
            o.drawStats = true;
        } else if (a == "--watch") {
            o.watch = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line is still reported as
            // an error.
            o.help = true;
        } else if (a == "--data-dir") {
            if (!value(v)) {
                return r;
            }
            // An empty path in the options stands for the default folder, so an empty value, say
            // from an unset shell variable, is refused rather than mistaken for it.
            if (v.empty()) {
                r.error = "option --data-dir needs a folder";
                return r;
            }
            o.dataDir = v;
        } else if (a == "--content") {
            if (!value(v)) {
                return r;
            }
            if (v.empty()) {
                r.error = "option --content needs a folder";
                return r;
            }
            o.contentDir = v;
        } else if (a == "--language") {
            if (!value(v)) {
                return r;
            }
            if (!parseLanguage(v, o.language)) {
                r.error =
                    "option --language needs a language code of two letters such as FR, not '" + v + "'";
                return r;
            }
        } else if (a == "--seconds") {
            // Parsed into a local first, so that the option's seconds stays without a value unless
            // it was given and read correctly.
            double s = 0;
            if (!value(v)) {
                return r;
            }
            if (!parseSeconds(v, s)) {
                r.error = "option --seconds needs a number of seconds from 0 to 10000000, not '" + v + "'";
                return r;
            }
            o.seconds = s;
        } else if (a == "--progress-every") {
            double s = 0;
            if (!value(v)) {
                return r;
            }
            // parseSeconds accepts 0, which is a moment but no usable interval.
            if (!parseSeconds(v, s) || s <= 0) {
                r.error =
                    "option --progress-every needs a number of seconds above 0 and up to 10000000, not '" +
                    v + "'";
                return r;
            }
            o.progressEvery = s;
        } else if (a == "--seed") {
            if (!value(v)) {
                return r;
            }
            if (!parseSeed(v, o.seed)) {
                r.error = "option --seed needs a whole number of 0 or more, not '" + v + "'";
                return r;
            }
            // Tells an explicit --seed 1 from the default, which is also 1.
            o.seedGiven = true;
        } else if (a == "--screenshot") {
            if (!value(v)) {
                return r;
            }
            if (v.empty()) {
                r.error = "option --screenshot needs a file name";
                return r;
            }
            o.screenshot = v;
        } else if (a == "--screenshot-when") {
            if (!value(v)) {
                return r;
            }
            if (v.empty()) {
                r.error = "option --screenshot-when needs an object name, such as NextMatchButton";
                return r;
            }
            o.screenshotWhen = v;
        } else if (a == "--press") {
            PressRequest press;
            if (!value(v)) {
                return r;
            }
            if (!parsePress(v, press)) {
                r.error =
                    "option --press needs BUTTON@SECONDS (0 to 10000000), such as SettingsButton@2, not '" +
                    v + "'";
                return r;
            }
            // Presses add up in the order given, as ad requests do below; for the other options
            // with a value the last one counts.
            o.presses.push_back(press);
        } else if (a == "--page") {
            if (!value(v)) {
                return r;
            }
            if (v.empty()) {
                r.error = "option --page needs a tab name, such as HEROES";
                return r;
            }
            o.page = v;
        } else if (a == "--analytics-url") {
            if (!value(v)) {
                return r;
            }
            // problem returns the reason for refusing the address, and an empty text when there is
            // none.
            if (std::string problem = ServiceAddress::problem(v); !problem.empty()) {
                r.error = "option --analytics-url needs the games service's base address, such as "
                          "https://games.example.net/v; '" +
                          v + "' is refused: " + problem;
                return r;
            }
            o.analyticsUrl = v;
        } else if (a == "--show-ad") {
            ShowAdRequest request;
            if (!value(v)) {
                return r;
            }
            if (!parseShowAd(v, request)) {
                r.error =
                    "option --show-ad needs interstitial@SECONDS or rewarded@SECONDS (0 to 10000000), not '" +
                    v + "'";
                return r;
            }
            o.showAds.push_back(request);
        } else if (a == "--ads-fault") {
            if (!value(v)) {
                return r;
            }
            if (v != "load" && v != "display" && v != "never-init") {
                r.error = "option --ads-fault needs load, display or never-init, not '" + v + "'";
                return r;
            }
            o.adsFault = v;
        } else {
            // Plain words land here too, since there are no positional arguments.
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    return r;
}

} // namespace lf
