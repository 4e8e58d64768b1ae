#include "calc/table_clipboard.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "calc/decisions.hpp"

namespace tempolift {
namespace {

// What a sheet reads from one cell of a copy: the value and type Gnumeric
// is given, and the value attributes LibreOffice and Excel are given.
struct PastedCell {
    std::optional<std::string> gnumeric_number;  // none when the cell is text
    std::string gnumeric_text;
    std::optional<std::string> sdval;
    std::optional<std::string> x_num;
};

std::optional<std::string> attribute(const std::string& element, const std::string& name)
{
    const std::string opening = " " + name + "=\"";
    const std::size_t start = element.find(opening);
    if (start == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t first = start + opening.size();
    return element.substr(first, element.find('"', first) - first);
}

// Cell (row, column) of the copy, the header being row 0.
PastedCell pasted_cell(const TableCopy& copy, std::size_t row, std::size_t column)
{
    PastedCell cell;
    const std::string key = "Row=\"" + std::to_string(row) + "\" Col=\"" + std::to_string(column) + "\"";
    const std::size_t at = copy.gnumeric.find(key);
    EXPECT_NE(at, std::string::npos) << key;
    if (at != std::string::npos) {
        const std::size_t end = copy.gnumeric.find("</gnm:Cell>", at);
        const std::string element = copy.gnumeric.substr(at, end - at);
        const std::string content = element.substr(element.find('>') + 1);
        if (attribute(element, "ValueType") == "40") {
            cell.gnumeric_number = content;
        } else {
            EXPECT_EQ(attribute(element, "ValueType"), "60") << element;
            cell.gnumeric_text = content;
        }
    }
    std::size_t place = 0;
    for (std::size_t i = 0; i <= row; ++i) {
        place = copy.html.find("<tr>", place + 1);
    }
    for (std::size_t i = 0; i <= column; ++i) {
        place = copy.html.find(row == 0 ? "<th" : "<td", place + 1);
    }
    const std::string element = copy.html.substr(place, copy.html.find('>', place) - place);
    cell.sdval = attribute(element, "sdval");
    cell.x_num = attribute(element, "x:num");
    return cell;
}

TableCells row_with(std::size_t column, std::string text)
{
    TableCells cells = {"0", "1.000000", "0.00%", "128"};
    cells[column] = std::move(text);
    return cells;
}

// Each cell's value is the number it shows, as its digits; a percentage is
// its fraction, the point moved by two digits, which no rounding can touch.
TEST(TableCopy, ANumberCellCarriesTheNumberItShows)
{
    const std::string huge(309, '9');
    const struct {
        std::size_t column;
        std::string text;
        std::optional<std::string> value;
    } cases[] = {
        {0, "-12", "-12"},
        {0, "0", "0"},
        {0, "+12", "12"},  // Gnumeric reads no '+'
        {0, "+9223372036854775807", "9223372036854775807"},
        {1, "0.500000", "0.500000"},
        {1, "1.059463", "1.059463"},
        {1, "inf", std::nullopt},
        {2, "-50.00%", "-0.5000"},
        {2, "-5.61%", "-0.0561"},
        {2, "0.00%", "0.0000"},
        {2, "+5.95%", "0.0595"},
        {2, "+12.25%", "0.1225"},
        {2, "+100.00%", "1.0000"},
        {2, "+1234.56%", "12.3456"},
        {2, "nan%", std::nullopt},
        {2, "-inf%", std::nullopt},
        {2, "5.95", std::nullopt},  // a percentage without its sign is not one
        {3, "64", "64"},
        {3, "67.81", "67.81"},
        {3, "-128", "-128"},
        {3, "1.50", "1.50"},
        {3, huge + ".00", huge + ".00"},
        {3, "inf", std::nullopt},
        {3, "-inf", std::nullopt},
        {3, "nan", std::nullopt},
        {3, "12.", std::nullopt},
        {3, ".5", std::nullopt},
        {3, "", std::nullopt},
        {3, "1e300", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.column) + ", \"" + c.text + "\"");
        const std::vector<TableCells> rows = {row_with(c.column, c.text)};
        const PastedCell cell = pasted_cell(table_copy(rows), 1, c.column);
        EXPECT_EQ(cell.gnumeric_number, c.value);
        EXPECT_EQ(cell.sdval, c.value);
        EXPECT_EQ(cell.x_num, c.value);
        if (!c.value) {
            EXPECT_EQ(cell.gnumeric_text, c.text);
        }
    }
}

// The header's words are text, as are a cell's characters that mean
// something in markup.
TEST(TableCopy, TextCellsStayText)
{
    const std::vector<TableCells> rows = {{"<b>", "a&b", "\"q\"%", "inf"}};
    const TableCopy copy = table_copy(rows);
    const char* const words[] = {"semitones", "ratio", "pitch%", "bpm"};
    for (std::size_t column = 0; column < 4; ++column) {
        const PastedCell heading = pasted_cell(copy, 0, column);
        EXPECT_EQ(heading.gnumeric_text, words[column]);
        EXPECT_FALSE(heading.gnumeric_number);
        EXPECT_FALSE(heading.sdval);
    }
    EXPECT_EQ(pasted_cell(copy, 1, 0).gnumeric_text, "&lt;b&gt;");
    EXPECT_EQ(pasted_cell(copy, 1, 1).gnumeric_text, "a&amp;b");
    EXPECT_NE(copy.html.find("<td>&lt;b&gt;</td><td>a&amp;b</td><td>&quot;q&quot;%</td><td>inf</td>"),
              std::string::npos)
        << copy.html;
}

// The whole document of a small table: what each sheet is handed.
TEST(TableCopy, EachFormatIsADocumentOfItsOwn)
{
    const std::vector<TableCells> rows = {{"-1", "0.943874", "-5.61%", "120.82"}, {"0", "1.000000", "0.00%", "128"}};
    const TableCopy copy = table_copy(rows);
    EXPECT_EQ(copy.text, table_copy_text(rows));
    EXPECT_EQ(copy.html,
              "<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\n"
              "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>\n"
              "<body>\n"
              "<!--StartFragment--><table>\n"
              "<tr><th>semitones</th><th>ratio</th><th>pitch%</th><th>bpm</th></tr>\n"
              "<tr><td sdval=\"-1\" sdnum=\"1033;\" x:num=\"-1\">-1</td>"
              "<td sdval=\"0.943874\" sdnum=\"1033;\" x:num=\"0.943874\" style=\"mso-number-format:'0\\.000000'\">"
              "0.943874</td>"
              "<td sdval=\"-0.0561\" sdnum=\"1033;1033;0.00%\" x:num=\"-0.0561\" style=\"mso-number-format:'0\\.00%'\">"
              "-5.61%</td>"
              "<td sdval=\"120.82\" sdnum=\"1033;\" x:num=\"120.82\">120.82</td></tr>\n"
              "<tr><td sdval=\"0\" sdnum=\"1033;\" x:num=\"0\">0</td>"
              "<td sdval=\"1.000000\" sdnum=\"1033;\" x:num=\"1.000000\" style=\"mso-number-format:'0\\.000000'\">"
              "1.000000</td>"
              "<td sdval=\"0.0000\" sdnum=\"1033;1033;0.00%\" x:num=\"0.0000\" style=\"mso-number-format:'0\\.00%'\">"
              "0.00%</td>"
              "<td sdval=\"128\" sdnum=\"1033;\" x:num=\"128\">128</td></tr>\n"
              "</table><!--EndFragment-->\n</body>\n</html>\n");
    EXPECT_EQ(copy.gnumeric,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<gnm:ClipboardRange xmlns:gnm=\"http://www.gnumeric.org/v10.dtd\" Cols=\"4\" Rows=\"3\" "
              "BaseCol=\"0\" BaseRow=\"0\">\n"
              "  <gnm:Cells>\n"
              "    <gnm:Cell Row=\"0\" Col=\"0\" ValueType=\"60\">semitones</gnm:Cell>\n"
              "    <gnm:Cell Row=\"0\" Col=\"1\" ValueType=\"60\">ratio</gnm:Cell>\n"
              "    <gnm:Cell Row=\"0\" Col=\"2\" ValueType=\"60\">pitch%</gnm:Cell>\n"
              "    <gnm:Cell Row=\"0\" Col=\"3\" ValueType=\"60\">bpm</gnm:Cell>\n"
              "    <gnm:Cell Row=\"1\" Col=\"0\" ValueType=\"40\" ValueFormat=\"+0;-0;0\">-1</gnm:Cell>\n"
              "    <gnm:Cell Row=\"1\" Col=\"1\" ValueType=\"40\" ValueFormat=\"0.000000\">0.943874</gnm:Cell>\n"
              "    <gnm:Cell Row=\"1\" Col=\"2\" ValueType=\"40\" ValueFormat=\"+0.00%;-0.00%;0.00%\">-0.0561</gnm:Cell>\n"
              "    <gnm:Cell Row=\"1\" Col=\"3\" ValueType=\"40\">120.82</gnm:Cell>\n"
              "    <gnm:Cell Row=\"2\" Col=\"0\" ValueType=\"40\" ValueFormat=\"+0;-0;0\">0</gnm:Cell>\n"
              "    <gnm:Cell Row=\"2\" Col=\"1\" ValueType=\"40\" ValueFormat=\"0.000000\">1.000000</gnm:Cell>\n"
              "    <gnm:Cell Row=\"2\" Col=\"2\" ValueType=\"40\" ValueFormat=\"+0.00%;-0.00%;0.00%\">0.0000</gnm:Cell>\n"
              "    <gnm:Cell Row=\"2\" Col=\"3\" ValueType=\"40\">128</gnm:Cell>\n"
              "  </gnm:Cells>\n"
              "</gnm:ClipboardRange>\n");
    EXPECT_EQ(table_copy_html(rows), copy.html);
}

// The chosen rows in the order given, in every format; none chosen, or an
// empty table, leaves the header alone.
TEST(TableCopy, ChosenRowsComeInTheOrderGiven)
{
    const std::vector<TableCells> table = {{"-1", "0.943874", "-5.61%", "120.82"},
                                           {"0", "1.000000", "0.00%", "128"},
                                           {"+1", "1.059463", "+5.95%", "135.61"}};
    const std::vector<int> chosen = {2, 0};
    const TableCopy copy = table_copy(table, chosen);
    const std::vector<TableCells> in_that_order = {table[2], table[0]};
    const TableCopy expected = table_copy(in_that_order);
    EXPECT_EQ(copy.text, expected.text);
    EXPECT_EQ(copy.html, expected.html);
    EXPECT_EQ(copy.gnumeric, expected.gnumeric);

    for (const TableCopy& header_only : {table_copy(table, std::vector<int>{}), table_copy({})}) {
        EXPECT_EQ(header_only.text, table_header_line);
        EXPECT_EQ(header_only.html.find("<td"), std::string::npos);
        EXPECT_NE(header_only.html.find("<th>bpm</th>"), std::string::npos);
        EXPECT_NE(header_only.gnumeric.find("Rows=\"1\""), std::string::npos);
        EXPECT_EQ(header_only.gnumeric.find("Row=\"1\""), std::string::npos);
    }
}

// Every cell of the tables the window shows is a number in each format,
// but for the tempos that overflow.
TEST(TableCopy, EveryShownNumberIsANumberInEachFormat)
{
    const struct {
        const char* bpm;
        const char* span;
        std::size_t text_cells;
    } tables[] = {{"128", "12", 0}, {"0.001", "48", 0}, {"1e300", "48", 0}, {"1.7e308", "12", 12}};
    for (const auto& t : tables) {
        SCOPED_TRACE(std::string(t.bpm) + " over " + t.span);
        const TableRefill refill = refill_table(t.bpm, t.span);
        ASSERT_TRUE(refill.replaces_table());
        const TableCopy copy = table_copy(refill.rows);
        std::size_t numbers = 0;
        std::size_t texts = 0;
        for (std::size_t row = 1; row <= refill.rows.size(); ++row) {
            for (std::size_t column = 0; column < 4; ++column) {
                const PastedCell cell = pasted_cell(copy, row, column);
                EXPECT_EQ(cell.sdval, cell.gnumeric_number);
                EXPECT_EQ(cell.x_num, cell.gnumeric_number);
                (cell.gnumeric_number ? numbers : texts) += 1;
                if (!cell.gnumeric_number) {
                    EXPECT_EQ(cell.gnumeric_text, "inf");
                }
            }
        }
        EXPECT_EQ(texts, t.text_cells);
        EXPECT_EQ(numbers + texts, 4 * refill.rows.size());
    }
}

}  // namespace
}  // namespace tempolift
