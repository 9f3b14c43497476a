// A schedule on the screen written as CSV (the view's "w"): the text of
// "vornek schedule ... --csv" for the same state, to payment.csv, partial.csv
// or irr.csv in the current directory. The file is written as the state is: a
// temporary name made exclusively beside it, the bytes flushed to the disk, then
// moved into place. An existing name is replaced only when the user says so, and
// only a plain file or a link of the user's own (the link itself, never what it
// points at); anything else, and every failure, is said in a box.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "face/face.h"
#include "reports/reports.h"
#include "vornek/cli.h"
#include "vornek/vornek.h"

// The files, by ExportSchedule.
static const char *const export_names[3] = {"payment.csv", "partial.csv", "irr.csv"};
// The view's key and its words on the strip, by ExportSchedule.
constexpr KeyCode export_key = 'w';
static const char *const export_labels[3] = {"w=write payment.csv", "w=write partial.csv",
                                             "w=write irr.csv"};
// The mode of a new file before the umask.
constexpr mode_t export_file_mode = 0666;
// Width of the message box.
constexpr int export_box_width = 44;

int export_files = 1;
static int export_schedule; // the schedule the view shows

// The file a schedule's CSV goes to.
const char *export_file_name(int schedule) {
    return export_names[schedule >= 0 && schedule < 3 ? schedule : 0];
}

// Show two lines in a box titled title until a key is pressed.
static void export_box(const char *title, const char *line1, const char *line2) {
    static Window box;
    wn_define(&box, 10, (screen_cols - export_box_width) / 2, 6, export_box_width, border_single);
    box.save_under = 1;
    box.border_attr = attr_error_border;
    box.text_attr = attr_error_text;
    box.title = title;
    wn_open(&box);
    char text[export_box_width];
    snprintf(text, sizeof text, "%.40s", line1);
    wn_puts_at(0, 1, text, &box);
    snprintf(text, sizeof text, "%.40s", line2);
    wn_puts_at(1, 1, text, &box);
    wn_puts_at(2, 1, "<Press any key>", &box);
    beep();
    key_get();
    wn_close(&box);
}

// Write text to a new temporary file beside name, flushed to the disk; 0 or errno.
static int export_temp(const char *name, const char *text, size_t size, char *temp,
                       size_t temp_size) {
    snprintf(temp, temp_size, ".%s.XXXXXX", name);
    int fd = mkostemp(temp, O_CLOEXEC); // O_CREAT | O_EXCL, mode 0600
    if (fd < 0) return errno;
    mode_t mask = umask(0);
    umask(mask);
    int err = fchmod(fd, export_file_mode & ~mask) != 0 ? errno : 0;
    for (size_t done = 0; !err && done < size;) {
        ssize_t n = write(fd, text + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            err = n < 0 ? errno : EIO;
        else
            done += size_t(n);
    }
    if (!err && fsync(fd) != 0) err = errno;
    if (close(fd) != 0 && !err) err = errno;
    if (err) unlink(temp);
    return err;
}

// Put the temporary file in place: over the old one when replacing, else only
// where no file is (a file made meanwhile is not replaced). 0 or errno.
static int export_place(const char *temp, const char *name, int replace) {
    int err = 0;
    if (replace) {
        if (rename(temp, name) != 0) err = errno;
    } else if (renameat2(AT_FDCWD, temp, AT_FDCWD, name, RENAME_NOREPLACE) != 0) {
        err = errno;
        if (err != EINVAL && err != ENOSYS) {
            unlink(temp);
            return err;
        }
        // A file system without a rename that refuses to replace: a new link does.
        err = link(temp, name) != 0 ? errno : 0;
        unlink(temp);
        return err;
    }
    if (err) unlink(temp);
    return err;
}

// Flush the current directory's entries, so the new name lasts.
static void export_sync_dir() {
    int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd); // a file system that cannot has nothing more to flush
    close(fd);
}

// The schedule's CSV text, or a box saying why there is none; 1 when made.
static int export_text(int schedule, char **text, size_t *size) {
    char *why = nullptr;
    size_t why_size = 0;
    FILE *out = open_memstream(text, size);
    FILE *err = open_memstream(&why, &why_size);
    int status = out && err ? cli_schedule_csv(schedule, out, err) : cli_status_none;
    if (out) fclose(out);
    if (err) fclose(err);
    if (status) {
        const char *line = why && why_size ? why : "no memory for the CSV";
        if (!strncmp(line, "vornek: ", 8)) line += 8;
        char first[64];
        snprintf(first, sizeof first, "%.*s", int(strcspn(line, "\n")), line);
        export_box("CSV NOT WRITTEN", first, "nothing was written");
    }
    free(why);
    return status == 0;
}

// Write the schedule as CSV to its file, asking before a file is replaced.
int export_write(int schedule) {
    const char *name = export_file_name(schedule);
    char question[80], line[80];
    struct stat st;
    int replace = 0;
    if (lstat(name, &st) == 0) {
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
            export_box("CSV NOT WRITTEN", name, "is not a plain file: left alone");
            return 0;
        }
        if (st.st_uid != geteuid()) {
            export_box("CSV NOT WRITTEN", name, "is another user's file: left alone");
            return 0;
        }
        snprintf(question, sizeof question, "%s %s: replace it? (y/n)", name,
                 S_ISLNK(st.st_mode) ? "is a link" : "exists");
        if (!ed_confirm(question)) return 0;
        replace = 1;
    }
    char *text = nullptr;
    size_t size = 0;
    if (!export_text(schedule, &text, &size)) {
        free(text);
        return 0;
    }
    char temp[64];
    int err = export_temp(name, text, size, temp, sizeof temp);
    free(text);
    if (!err) err = export_place(temp, name, replace);
    if (err) {
        snprintf(line, sizeof line, "%s", strerror(err));
        snprintf(question, sizeof question, "Cannot write %s:", name);
        export_box("CSV NOT WRITTEN", question, line);
        return 0;
    }
    export_sync_dir();
    snprintf(line, sizeof line, "%s, in the current directory", name);
    export_box("CSV WRITTEN", "The schedule is now in", line);
    return 1;
}

// The view's key: write the schedule it shows.
static void export_view_key() {
    export_write(export_schedule);
}

// Offer the CSV key in the view of the schedule about to be shown.
void export_offer(int schedule) {
    if (!export_files) return;
    export_schedule = schedule;
    rpt_view_key = {export_key, export_labels[schedule >= 0 && schedule < 3 ? schedule : 0],
                    export_view_key};
}
