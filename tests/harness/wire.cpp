// The harness's wire format (see wire.h): integers in the machine's order, texts
// and lists as a count followed by their elements.
#include "wire.h"

#include <unistd.h>

namespace {

// Write all of a block; 0 when the other side has gone.
int put(int fd, const void *data, size_t size) {
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n <= 0) return 0;
        p += n;
        size -= size_t(n);
    }
    return 1;
}

// Read all of a block; 0 when the stream ended first.
int get(int fd, void *data, size_t size) {
    char *p = static_cast<char *>(data);
    while (size > 0) {
        ssize_t n = read(fd, p, size);
        if (n <= 0) return 0;
        p += n;
        size -= size_t(n);
    }
    return 1;
}

void put_int(int fd, int v) {
    put(fd, &v, sizeof v);
}

int get_int(int fd, int *v) {
    return get(fd, v, sizeof *v);
}

void put_text(int fd, const std::string &s) {
    put_int(fd, int(s.size()));
    put(fd, s.data(), s.size());
}

int get_text(int fd, std::string *s) {
    int n = 0;
    if (!get_int(fd, &n) || n < 0) return 0;
    s->resize(size_t(n));
    return n == 0 || get(fd, s->data(), size_t(n));
}

} // namespace

// Send a run's options.
void wire_send_options(int fd, const RunOptions &o) {
    put_int(fd, int(o.args.size()));
    for (auto &a : o.args) put_text(fd, a);
    put_int(fd, int(o.keys.size()));
    put(fd, o.keys.data(), o.keys.size() * sizeof(KeyCode));
    put_text(fd, o.cwd);
    put_int(fd, int(o.env.size()));
    for (auto &[k, v] : o.env) {
        put_text(fd, k);
        put_text(fd, v);
    }
    put_int(fd, o.colour);
    put_text(fd, o.help_dir);
    put_text(fd, o.program);
}

// Read a run's options; 0 when they did not all arrive.
int wire_read_options(int fd, RunOptions *o) {
    int n = 0;
    if (!get_int(fd, &n)) return 0;
    o->args.resize(size_t(n));
    for (auto &a : o->args)
        if (!get_text(fd, &a)) return 0;
    if (!get_int(fd, &n)) return 0;
    o->keys.resize(size_t(n));
    if (n && !get(fd, o->keys.data(), size_t(n) * sizeof(KeyCode))) return 0;
    if (!get_text(fd, &o->cwd) || !get_int(fd, &n)) return 0;
    for (int k = 0; k < n; k++) {
        std::string key, value;
        if (!get_text(fd, &key) || !get_text(fd, &value)) return 0;
        o->env[key] = value;
    }
    return get_int(fd, &o->colour) && get_text(fd, &o->help_dir) && get_text(fd, &o->program);
}

// Send a run's results.
void wire_send_result(int fd, const RunResult &r) {
    put_int(fd, r.status);
    put_int(fd, r.out_of_keys);
    put_int(fd, r.beeps);
    put_text(fd, r.fatal);
    put_int(fd, int(r.snaps.size()));
    put(fd, r.snaps.data(), r.snaps.size() * sizeof(HlScreen));
    put_int(fd, int(r.flushes.size()));
    put(fd, r.flushes.data(), r.flushes.size() * sizeof(HlScreen));
    put(fd, &r.last, sizeof r.last);
}

// Read a run's results; 0 when they did not all arrive.
int wire_read_result(int fd, RunResult *r) {
    int n = 0;
    if (!get_int(fd, &r->status) || !get_int(fd, &r->out_of_keys) || !get_int(fd, &r->beeps) ||
        !get_text(fd, &r->fatal) || !get_int(fd, &n) || n < 0)
        return 0;
    r->snaps.resize(size_t(n));
    if (n && !get(fd, r->snaps.data(), size_t(n) * sizeof(HlScreen))) return 0;
    if (!get_int(fd, &n) || n < 0) return 0;
    r->flushes.resize(size_t(n));
    if (n && !get(fd, r->flushes.data(), size_t(n) * sizeof(HlScreen))) return 0;
    return get(fd, &r->last, sizeof r->last);
}
