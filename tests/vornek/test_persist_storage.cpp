// The storage registers in the state file's text: written as "sto[k]" lines
// where they are not zero, read back bit for bit, absent from older files
// (which read as all zero), and refused when a value is no finite number.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/persist_text.h"
#include "calc/storage.h"
#include "persist_files.h"

using persist_files::state_file;

namespace {

TEST(PersistStorage, RegistersRoundTrip) {
    persist_defaults();
    storage.reg[0] = 0.1;
    storage.reg[7] = -1e-300;
    storage.reg[9] = 123456789.125;
    std::string text = persist_format();
    EXPECT_NE(text.find("sto[0] = 0.10000000000000001\n"), std::string::npos) << text;
    EXPECT_NE(text.find("sto[7] = -1e-300\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("sto[1]"), std::string::npos) << text; // zero: not written
    sto_clear();
    PersistRead r = persist_parse(text);
    ASSERT_TRUE(r.ok) << r.why;
    EXPECT_EQ(storage.reg[0], 0.1);
    EXPECT_EQ(storage.reg[7], -1e-300);
    EXPECT_EQ(storage.reg[9], 123456789.125);
    EXPECT_EQ(storage.reg[1], 0.0);
}

// A file of before the registers leaves them all zero, whatever they held.
TEST(PersistStorage, OlderFileReadsAsZero) {
    storage.reg[4] = 9;
    PersistRead r = persist_parse(state_file("n = 5\npv = -100\n"));
    ASSERT_TRUE(r.ok) << r.why;
    for (double v : storage.reg) EXPECT_EQ(v, 0.0);
}

// A register's line out of range keeps the default and is named; the others are read.
TEST(PersistStorage, BadValueIsNamed) {
    PersistRead r = persist_parse(state_file("sto[2] = inf\nsto[3] = 4.5\nsto[10] = 1\n"));
    ASSERT_TRUE(r.ok) << r.why;
    EXPECT_EQ(storage.reg[2], 0.0);
    EXPECT_EQ(storage.reg[3], 4.5);
    ASSERT_FALSE(r.defaulted.empty());
    EXPECT_NE(r.defaulted[0].find("sto"), std::string::npos);
}

} // namespace
