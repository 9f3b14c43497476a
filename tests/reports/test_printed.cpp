// Printed reports longer than a page, compared byte for byte with stored pages:
// 66-line pages without form feeds, the continued-page header, page numbers on
// line 63, the printer codes around the report, and the end-of-report fill with
// and without its page number.
#include <fstream>
#include <sstream>

#include "report_fixture.h"

namespace {

std::string read_fixture(const char *name) {
    std::ifstream in(std::string(VK_FIXTURES) + "/reports/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Line 63 of each page, where the page number goes.
std::vector<std::string> page_number_lines(const std::vector<std::string> &lines) {
    std::vector<std::string> numbers;
    for (size_t p = 0; p + 66 <= lines.size(); p += 66) numbers.push_back(lines[p + 62]);
    return numbers;
}

} // namespace

struct PrintedCase {
    const char *fixture;
    double n, pmt, fv;
    int st_freq;
    const char *condensed, *normal;
    std::vector<std::string> page_numbers;
};

// Monthly loans of 50000 at 1 %: seven years with yearly blocks (the last page is
// numbered), and 91 months with a balloon and blocks of 8 (a block ends page 1 on
// line 58, and the end-of-report line falls on line 63 of the last page, unnumbered).
const PrintedCase printed_cases[] = {
    {"payment_84_yearly.txt",
     84,
     882.63664,
     0,
     12,
     "27,15",
     "18",
     {"page # 1", "page # 2", "page # 3"}},
    {"payment_91_balloon.txt",
     91,
     805.474303,
     5000,
     8,
     "",
     "",
     {"page # 1", "page # 2", " * * END OF REPORT * * "}},
};

TEST_F(ReportTest, PrintedPagesMatchStoredPages) {
    for (const PrintedCase &c : printed_cases) {
        fresh();
        regs.n = c.n;
        regs.i = 1;
        regs.pv = -50000;
        regs.pmt = c.pmt;
        regs.fv = c.fv;
        settings.st_beg = 0;
        settings.st_freq = short(c.st_freq);
        strcpy(print_info.prnt_str[3], c.condensed);
        strcpy(print_info.prnt_str[4], c.normal);
        hl_reset({});
        amort_payment(dest_printer, end_as_computed);
        std::string text = printed();
        EXPECT_EQ(text, read_fixture(c.fixture)) << c.fixture;

        // The page structure, independently of the stored text.
        std::string body = text;
        if (*c.condensed) body = body.substr(2);
        if (*c.normal) body.pop_back();
        auto lines = split_lines(body);
        ASSERT_EQ(lines.size(), 66u * c.page_numbers.size()) << c.fixture;
        EXPECT_EQ(page_number_lines(lines), c.page_numbers) << c.fixture;
        for (size_t p = 66; p < lines.size(); p += 66) {
            for (int k = 0; k < 6; k++) EXPECT_EQ(lines[p + k], "") << c.fixture << " " << p;
            EXPECT_EQ(lines[p + 6], "Actuarial Amortization Schedule Continued...") << p;
            EXPECT_EQ(lines[p + 8], " cf") << p;
            EXPECT_EQ(lines[p + 10], "---  ------------  ------------  ------------  ------------");
        }
        EXPECT_EQ(text.find('\f'), std::string::npos);
    }
}

// A page ends with blanks up to line 62 whatever line the last row or block reached.
TEST_F(ReportTest, NewPageNumbersLine63) {
    for (int reached : {57, 58, 60, 62}) {
        fresh();
        strcpy(page_title_line, "Title Continued...");
        strcpy(page_head1_line, " cf");
        strcpy(page_head2_line, "  #       Payment");
        page_no = 4;
        page_lines = reached;
        prn_new_page(1);
        auto lines = split_lines(printed());
        ASSERT_EQ(int(lines.size()), 66 - reached + 11) << reached;
        int number_line = reached + (66 - reached - 4) + 1;
        EXPECT_EQ(number_line, 63);
        EXPECT_EQ(lines[66 - reached - 4], "page # 4") << reached;
        std::vector<std::string> next(lines.end() - 11, lines.end());
        EXPECT_EQ(next, (std::vector<std::string>{"", "", "", "", "", "", "Title Continued...",
                                                  "-----------------", " cf", "  #       Payment",
                                                  "---  ------------"}));
        EXPECT_EQ(page_no, 5);
        EXPECT_EQ(page_lines, 11);
    }
}

// A one-page printed report: the lesson 3 loan's lines, numbered since its end comes early.
TEST_F(ReportTest, LessonLoanPrintedOnOnePage) {
    lesson3_loan();
    auto lines = printed_report(payment_as_computed);
    ASSERT_EQ(lines.size(), 66u);
    EXPECT_EQ(lines[6], "Payment");
    EXPECT_EQ(lines[7], "Actuarial Amortization Schedule");
    EXPECT_EQ(lines[29], "===  ============  ============  ============  ============");
    EXPECT_EQ(lines[30], " * * END OF REPORT * * ");
    EXPECT_EQ(lines[62], "page # 1");
}
