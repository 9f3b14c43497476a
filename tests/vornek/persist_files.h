// Helpers for the tests of the calculator's memory: a temporary directory that
// goes away with the test, whole files read and written as bytes, the names in a
// directory, and a double's bits compared exactly.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace persist_files {

// A fresh directory, removed with everything in it at the end of the scope.
struct TempDir {
    std::string path;
    TempDir() {
        char name[] = "/tmp/vk-persist-XXXXXX";
        path = mkdtemp(name) ? name : "";
    }
    ~TempDir() {
        std::error_code ec;
        // A test may have taken the write permission away.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path, ec);
    }
    std::string at(const std::string &name) const { return path + "/" + name; }
};

// A file's bytes; "<none>" when it is not a file that can be read.
inline std::string read_bytes(const std::string &path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "<none>";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<none>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Write a file's bytes.
inline void write_bytes(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The names in a directory.
inline std::set<std::string> names_in(const std::string &dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator(dir, ec))
        names.insert(e.path().filename().string());
    return names;
}

// The permission bits of a path.
inline int mode_of(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The value of the line "name = value" of a state text; "<none>" without one.
inline std::string value_in(const std::string &text, const std::string &name) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(name + " = ", 0) == 0) return line.substr(name.size() + 3);
    return "<none>";
}

// Two doubles with the same bits: -0 is not 0.
inline ::testing::AssertionResult same_bits(double got, double want) {
    if (std::memcmp(&got, &want, sizeof got) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

// A minimal state file as a script would write it: the format line, the lines
// given, and the end line.
inline std::string state_file(const std::string &lines) {
    return "vornek-state 1\n" + lines + "end\n";
}

} // namespace persist_files
