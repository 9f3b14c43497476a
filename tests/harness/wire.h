// The bytes that pass between the harness and the runner process: the run's
// options one way, its results the other, as length-prefixed plain data.
#pragma once

#include "harness.h"

void wire_send_options(int fd, const RunOptions &o);
int wire_read_options(int fd, RunOptions *o);
void wire_send_result(int fd, const RunResult &r);
int wire_read_result(int fd, RunResult *r);
