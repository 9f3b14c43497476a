// The printer device: created on the first byte, bytes dropped where it cannot be
// opened or written, and never a wait or an end of the program because of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/kit.h"

namespace {

// A fresh temporary directory.
std::string temp_dir() {
    char dir[] = "/tmp/vk_prn_XXXXXX";
    return mkdtemp(dir) ? dir : "";
}

std::string read_file(const std::string &path) {
    std::string text;
    if (FILE *f = fopen(path.c_str(), "rb")) {
        int ch;
        while ((ch = fgetc(f)) != EOF) text += char(ch);
        fclose(f);
    }
    return text;
}

} // namespace

TEST(Printer, FileIsCreatedOnlyWhenSomethingIsPrinted) {
    std::string dir = temp_dir();
    std::string path = dir + "/PRN";
    setenv("VKTUTOR_PRINTER", path.c_str(), 1);
    FILE *quiet = prn_device_open();
    fclose(quiet);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    FILE *p = prn_device_open();
    fprintf(p, "page # %d\n", 1);
    EXPECT_EQ(read_file(path), "page # 1\n"); // a whole line reaches the printer at once
    fputc(27, p);
    fclose(p);
    EXPECT_EQ(read_file(path), "page # 1\n\x1b");
    unlink(path.c_str());
    rmdir(dir.c_str());
}

TEST(Printer, BytesAreDroppedWhereTheyCannotGo) {
    std::string dir = temp_dir();
    std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    close(pipe_fds[0]); // a reader that has gone
    std::string broken = "/dev/fd/" + std::to_string(pipe_fds[1]);
    for (std::string path :
         {std::string("/nonexistent/dir/PRN"), dir, std::string("/dev/full"), fifo, broken}) {
        setenv("VKTUTOR_PRINTER", path.c_str(), 1);
        FILE *p = prn_device_open();
        ASSERT_NE(p, nullptr) << path;
        EXPECT_GT(fprintf(p, "the sprintf str is =%s \n", "1200.00"), 0) << path;
        EXPECT_EQ(fflush(p), 0) << path;
        EXPECT_EQ(ferror(p), 0) << path;
        fclose(p);
    }
    close(pipe_fds[1]);
    unlink(fifo.c_str());
    rmdir(dir.c_str());
}
