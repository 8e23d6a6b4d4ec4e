// completion_pty_test COMPLETION_FILE KDSP_DIR: types kdsp command lines into
// a real interactive bash on a pseudo-terminal, presses Tab, and checks what
// the line became and what was offered. bash splits words at ':' unless the
// completion says otherwise, which only a real shell shows.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// One Tab press: the text typed before Tab, the whole line expected after it, and strings that
// must appear in the shell's output when bash lists candidates.
struct Case {
    const char* typed;
    const char* line;                // the line after Tab
    std::vector<const char*> offers; // listed when the choice is open
};

// An empty offers list checks only the resulting line. The "re" case expects the line unchanged
// and both candidates listed. The "restore no" case expects no change, although notes.txt sits in
// the folder.
const Case Cases[] = {
    {"kdsp b", "kdsp box", {}},
    {"kdsp dev", "kdsp devices", {}},
    {"kdsp help pr", "kdsp help preset", {}},
    {"kdsp frame decode --transport t", "kdsp frame decode --transport tcp", {}},
    {"kdsp box --usb d", "kdsp box --usb dump", {}},
    // After HOST:PORT, where bash would break the word at ':'.
    {"kdsp box --tcp 127.0.0.1:8899 rec", "kdsp box --tcp 127.0.0.1:8899 recall", {}},
    {"kdsp box --tcp 127.0.0.1:8899 re", "kdsp box --tcp 127.0.0.1:8899 re", {"recall", "restore"}},
    {"kdsp box --tcp 127.0.0.1:8899 recall s", "kdsp box --tcp 127.0.0.1:8899 recall system", {}},
    {"kdsp box --box room1 st", "kdsp box --box room1 store", {}},
    {"kdsp box rec", "kdsp box recall", {}},
    // File names where files go, of the kinds that fit.
    {"kdsp box --tcp 127.0.0.1:8899 restore eve",
     "kdsp box --tcp 127.0.0.1:8899 restore evening.Nddt",
     {}},
    {"kdsp box --tcp 127.0.0.1:8899 restore no", "kdsp box --tcp 127.0.0.1:8899 restore no", {}},
    {"kdsp diff tcp:127.0.0.1:8899 eve", "kdsp diff tcp:127.0.0.1:8899 evening.Nddt", {}},
    {"kdsp fleet venue.h", "kdsp fleet venue.hosts", {}},
    // Box names from the config file.
    {"kdsp box --box ki", "kdsp box --box kitchen", {}},
    {"kdsp box --box ro", "kdsp box --box room1", {}},
    {"kdsp diff evening.Nddt ki", "kdsp diff evening.Nddt kitchen", {}},
    // Parameter names where names go; values are left alone.
    {"kdsp box --tcp 127.0.0.1:8899 get music.left.eq.1.sh",
     "kdsp box --tcp 127.0.0.1:8899 get music.left.eq.1.shelf_q",
     {}},
    {"kdsp box set music.pit", "kdsp box set music.pitch", {}},
    {"kdsp box set music.pitch 2 music.left.eq.12.ga",
     "kdsp box set music.pitch 2 music.left.eq.12.gain",
     {}},
    {"kdsp box set music.pitch 2", "kdsp box set music.pitch 2", {}},
    {"kdsp fleet venue.hosts set music.pit", "kdsp fleet venue.hosts set music.pitch", {}},
    {"kdsp params music.left.eq.1.sh", "kdsp params music.left.eq.1.shelf_q", {}},
};

// Runs an interactive bash on a pseudo-terminal. master_ is the parent's end of it, and pending_
// holds output read past the last marker.
class Shell {
public:
    Shell(const std::string& folder, const std::string& kdspDir) {
        // A 400-column window keeps the longest typed lines from wrapping, so the echoed line
        // reads back as one row.
        winsize size{};
        size.ws_row = 50;
        size.ws_col = 400;
        // forkpty returns 0 in the child, the child's pid in the parent and -1 on failure;
        // started() checks for a positive pid.
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            // The child moves into the temporary folder so file name completion sees the planted
            // files; _exit skips the parent's cleanup code in the child.
            if (chdir(folder.c_str()) != 0)
                _exit(127);
            // A dumb terminal and an empty inputrc keep escape sequences and the user's readline
            // settings out of the output being compared.
            setenv("TERM", "dumb", 1);
            setenv("INPUTRC", "/dev/null", 1);
            // Pointing HOME and XDG_CONFIG_HOME at the folder makes the config.toml written under
            // folder/kdsp the one that box name completion finds.
            setenv("HOME", folder.c_str(), 1);
            setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
            // KDSP_DIR goes first so its kdsp is the one the completion runs; /usr/bin is used
            // when PATH is unset.
            const std::string path = kdspDir + ":" + (getenv("PATH") ? getenv("PATH") : "/usr/bin");
            setenv("PATH", path.c_str(), 1);
            // --norc and --noprofile skip startup files, and -i makes the shell interactive so
            // readline handles Tab; execlp returns only on failure.
            execlp("bash", "bash", "--norc", "--noprofile", "-i", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    // Asks the shell to exit, closes the terminal and reaps the child so no zombie is left.
    ~Shell() {
        if (pid_ > 0) {
            send("exit\r");
            close(master_);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }

    // Loops over partial writes; an error stops it silently, and the next readUntil then times out
    // and returns empty.
    void send(const std::string& text) {
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = write(master_, text.data() + written, text.size() - written);
            if (n <= 0)
                return;
            written += static_cast<std::size_t>(n);
        }
    }

    // Everything the shell prints up to and including `marker`; what comes
    // after it waits for the next call. Empty when the shell fell silent for
    // 30 s or ended first.
    std::string readUntil(const std::string& marker) {
        // Searches pending_ first, so output left over from the previous call is matched before
        // anything new is read.
        std::size_t found;
        while ((found = pending_.find(marker)) == std::string::npos) {
            pollfd ready{master_, POLLIN, 0};
            // Waits at most 30000 ms for each chunk.
            if (poll(&ready, 1, 30000) <= 0)
                return {};
            char buffer[4096];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0)
                return {};
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
        // For example, with pending_ "abREADY> cd" and marker "READY> ", it returns "abREADY> "
        // and keeps "cd".
        const std::string seen = pending_.substr(0, found + marker.size());
        pending_.erase(0, found + marker.size());
        return seen;
    }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    std::string pending_;
};

// Strips trailing spaces, carriage returns and newlines; the terminal ends lines with \r\n.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

} // namespace

// Exit code 2 means the test could not run, 1 means some case failed, and 0 means every case
// passed.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: completion_pty_test COMPLETION_FILE KDSP_DIR\n");
        return 2;
    }
    // mkdtemp replaces the XXXXXX in place and creates the folder, so the array must stay
    // writable.
    char folderTemplate[] = "/tmp/kdsp-completion-XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    if (folder == nullptr)
        return 2;
    // Files for the file name cases; the content does not matter.
    for (const char* name : {"evening.Nddt", "notes.txt", "venue.hosts"})
        std::ofstream(std::string(folder) + "/" + name) << "\n";
    const std::string configFolder = std::string(folder) + "/kdsp";
    mkdir(configFolder.c_str(), 0700);
    // A default box room1 and two named boxes, kitchen and room1, which the box name cases
    // complete.
    std::ofstream(configFolder + "/config.toml")
        << "box = \"room1\"\n[boxes]\nkitchen = \"usb\"\n\"room1\" = \"tcp:127.0.0.1:8899\"\n";

    // Absolute paths are needed because the shell runs in the temporary folder, where relative
    // arguments would point elsewhere.
    char completion[PATH_MAX], kdspDir[PATH_MAX];
    if (realpath(argv[1], completion) == nullptr || realpath(argv[2], kdspDir) == nullptr) {
        std::fprintf(stderr, "completion_pty_test: %s\n", std::strerror(errno));
        return 2;
    }
    int failures = 0;
    {
        Shell shell(folder, kdspDir);
        if (!shell.started())
            return 2;
        // Quotes split the markers so the typed commands never contain them.
        shell.send("PS1='REA''DY> '\r");
        // The system bash-completion is loaded first, then the completion file under test.
        shell.send("source /usr/share/bash-completion/bash_completion\r");
        shell.send(std::string("source '") + completion + "'\r");
        // Candidates are listed on the first Tab, bash never asks before showing them, there is no
        // bell, and they are shown one per line.
        shell.send("bind 'set show-all-if-ambiguous on'; bind 'set completion-query-items 0'; "
                   "bind 'set bell-style none'; bind 'set completion-display-width 0'\r");
        shell.send("echo SET''UP-DONE\r");
        // The newline before SETUP-DONE matches echo's output at the start of a line, never the
        // echoed command; then the prompt that follows is consumed.
        if (shell.readUntil("\nSETUP-DONE").empty() || shell.readUntil("READY> ").empty()) {
            std::printf("FAIL: the shell did not start\n");
            return 1;
        }
        for (const Case& c : Cases) {
            // Tab, then Ctrl-A and a command in front that prints the line.
            shell.send(std::string(c.typed) + "\t");
            shell.send("\x01"
                       "echo RES''ULT: \r");
            // Everything up to the marker, including any candidate list bash printed on Tab, is
            // kept for the offers check.
            const std::string output = shell.readUntil("\nRESULT: ");
            // The rest of the line after the marker is the completed command line; "(nothing)"
            // marks a shell that fell silent.
            const std::string line = output.empty() ? "(nothing)" : trimmed(shell.readUntil("\n"));
            // Reading up to the next prompt drains its output, so the next case starts clean.
            shell.readUntil("READY> ");
            if (line != c.line) {
                std::printf("FAIL: '%s' became '%s', expected '%s'\n", c.typed, line.c_str(),
                            c.line);
                ++failures;
            }
            for (const char* offer : c.offers) {
                if (output.find(offer) == std::string::npos) {
                    std::printf("FAIL: '%s' did not offer '%s'\n", c.typed, offer);
                    ++failures;
                }
            }
        }
    }
    // The files go first, then the config folder and then the temporary folder, since rmdir
    // removes only empty folders.
    for (const char* name : {"evening.Nddt", "notes.txt", "venue.hosts", "kdsp/config.toml"})
        std::remove((std::string(folder) + "/" + name).c_str());
    rmdir(configFolder.c_str());
    rmdir(folder);
    if (failures)
        return 1;
    std::printf("completion: every line completes as it should\n");
    return 0;
}
