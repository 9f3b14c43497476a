// The kept fields' bytes against the kept text: whatever a key changes, the
// bytes change exactly when the text does, so a shell that skips making the
// text while the bytes are unchanged never misses a change.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "calc/calc.h"
#include "calc/persist_text.h"
#include "calc/state.h"
#include "calc/storage.h"
#include "calc/tools.h"

namespace {

struct Change {
    const char *what;
    std::function<void()> change;
    int kept; // 1: the kept text changes
};

TEST(PersistRaw, ChangesExactlyWhenTheTextDoes) {
    const Change changes[] = {
        {"a register", [] { regs.i = 0.75; }, 1},
        {"the stack's last level", [] { calc_stack.level[9] = 3; }, 1},
        {"a setting", [] { settings.disp_dec = 4; }, 1},
        {"the last cash flow", [] { cash_flows.cf[table_entries - 1] = -5; }, 1},
        {"the factor of period 0", [] { factors.fac[0] = 0.5; }, 1},
        {"the last storage register", [] { storage.reg[sto_count - 1] = 2; }, 1},
        {"a heading", [] { print_info.prnt_str[4][0] = 'Q'; }, 1},
        {"the memo's last row", [] { memo.line[memo_rows - 1][0] = 'x'; }, 1},
        {"a display shown", [] { vk_displays.status = !vk_displays.status; }, 1},
        {"the statistics", [] { tools_state.stats.sxy = 12.5; }, 1},
        {"the date order", [] { tools_state.date_order = 1; }, 1},
        {"nothing", [] {}, 0},
        // A number being typed is left out of the kept text and of its bytes.
        {"a number being typed",
         [] {
             persist_stack_before = calc_stack;
             entry.typing = 1;
             calc_stack.level[0] = 42;
         },
         0},
    };
    for (const Change &c : changes) {
        persist_defaults();
        entry = {};
        persist_stack_before = calc_stack;
        std::string raw = persist_raw_kept(), text = persist_format_kept();
        c.change();
        EXPECT_EQ(persist_raw_kept() != raw, persist_format_kept() != text) << c.what;
        EXPECT_EQ(persist_format_kept() != text, c.kept != 0) << c.what;
        entry = {};
    }
}

} // namespace
