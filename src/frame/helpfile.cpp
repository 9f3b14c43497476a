// The help text's search path. The running program's own path comes from
// /proc/self/exe, so the install is found wherever its tree was put; the
// configured directory is only the last resort.
#include "frame/helpfile.h"

#include <climits>
#include <string>
#include <unistd.h>

#include "frame/build_info.h"

const char *help_dir = build_help_dir;

// The directory of the running executable, or "" when the system does not say.
static std::string helpfile_exe_dir() {
    char path[PATH_MAX];
    ssize_t len = readlink("/proc/self/exe", path, sizeof path - 1);
    if (len <= 0) return "";
    std::string exe(path, size_t(len));
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "" : exe.substr(0, slash);
}

// The places the last load tried, for the message when none held the text.
static std::string helpfile_places;

// Load b from dir/<its name>, noting dir among the places tried.
static int helpfile_load_from(TextBuffer *b, const std::string &dir) {
    helpfile_places += ", " + dir;
    std::string path = dir + "/" + b->name;
    return tb_load_file(b, path.c_str());
}

// Try the current directory, the install beside the executable, then help_dir.
int helpfile_load(TextBuffer *b) {
    char cwd[PATH_MAX];
    helpfile_places = getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string(".");
    helpfile_places += " (the current directory)";
    if (tb_load(b)) return 1;
    std::string exe_dir = helpfile_exe_dir();
    if (!exe_dir.empty() && helpfile_load_from(b, exe_dir + "/" + build_help_from_bin)) return 1;
    if (help_dir && *help_dir && helpfile_load_from(b, help_dir)) return 1;
    return 0;
}

// The directories the last helpfile_load tried, in order, joined by ", ".
const char *helpfile_tried() {
    return helpfile_places.c_str();
}
