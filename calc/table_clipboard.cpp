#include "table_clipboard.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace tempolift {
namespace {

// How each column's numbers are told to the sheets: the format that shows
// them as the table does, where a sheet takes it.
struct ColumnFormats {
    bool percent;              // the cell's text is a percentage of its value
    std::string_view sdnum;    // LibreOffice: the value's language (1033, English), then a format
    std::string_view excel;    // Excel's mso-number-format, or none
    std::string_view gnumeric; // Gnumeric's ValueFormat, or none
};

// LibreOffice loses the formats of its own that a paste brings (the cells
// keep their values), so it is given a format only where one of its
// built-in ones serves: the percentage's.
constexpr std::array<ColumnFormats, 4> columns = {{
    {false, "1033;", "", "+0;-0;0"},
    {false, "1033;", "0\\.000000", "0.000000"},
    {true, "1033;1033;0.00%", "0\\.00%", "+0.00%;-0.00%;0.00%"},
    {false, "1033;", "", ""},
}};

bool all_digits(std::string_view part)
{
    for (const char c : part) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// A number as the formatters write it: an optional sign, digits, and a
// point with digits after it or none; a percentage with its '%'.
struct ShownNumber {
    bool negative;
    std::string_view whole;     // the digits before the point
    std::string_view fraction;  // those after it
};

std::optional<ShownNumber> shown_number(std::string_view text, bool percent)
{
    if (percent) {
        if (text.empty() || text.back() != '%') {
            return std::nullopt;
        }
        text.remove_suffix(1);
    }
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() || !all_digits(whole) || !all_digits(fraction)
        || (point != std::string_view::npos && fraction.empty())) {
        return std::nullopt;
    }
    return ShownNumber{negative, whole, fraction};
}

// The value of a shown number as the sheets read it: the digits in the C
// locale's notation, without a '+' (which Gnumeric does not read), a
// percentage as its fraction, the point moved two digits left by hand so
// that the value stays the one shown.
void append_value(std::string& out, const ShownNumber& number, bool percent)
{
    if (number.negative) {
        out += '-';
    }
    if (!percent) {
        out += number.whole;
        if (!number.fraction.empty()) {
            out += '.';
            out += number.fraction;
        }
        return;
    }
    // whole.fraction / 100: the last two whole digits go behind the point,
    // with zeros in front when there are fewer.
    const std::size_t kept = number.whole.size() > 2 ? number.whole.size() - 2 : 0;
    out += kept > 0 ? number.whole.substr(0, kept) : "0";
    out += '.';
    out.append(2 - (number.whole.size() - kept), '0');
    out += number.whole.substr(kept);
    out += number.fraction;
}

// Text as it stands between tags and inside attributes, in HTML and XML.
void append_escaped(std::string& out, std::string_view text)
{
    // The table's own texts hold none of these characters (find_first_of
    // would look each of their characters up in the list).
    const auto special = [](char c) { return c == '&' || c == '<' || c == '>' || c == '"'; };
    if (std::none_of(text.begin(), text.end(), special)) {
        out += text;
        return;
    }
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

// Room for a format's text of these rows: each cell's text as often as the
// format writes it, and what goes around the cells in every row.
template <typename RowAt>
std::size_t room_for(std::size_t count, RowAt row_at, std::size_t copies, std::size_t per_row)
{
    std::size_t room = 1024;
    for (std::size_t i = 0; i < count; ++i) {
        for (const std::string& cell : row_at(i)) {
            room += copies * cell.size();
        }
        room += per_row;
    }
    return room;
}

// The header's words, as the text's first line has them.
std::array<std::string_view, 4> header_words()
{
    std::array<std::string_view, 4> words;
    std::string_view line = table_header_line;
    for (std::string_view& word : words) {
        const std::size_t tab = line.find('\t');
        word = line.substr(0, tab);
        line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    }
    return words;
}

// A document of its own, with its character set, since a sheet reads the
// clipboard's bytes without being told one. The fragment marks name the
// table alone: Windows' HTML format points at them, and Qt writes them
// only where the text has none.
constexpr std::string_view html_start =
    "<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\n"
    "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>\n"
    "<body>\n"
    "<!--StartFragment--><table>\n";
constexpr std::string_view html_end = "</table><!--EndFragment-->\n</body>\n</html>\n";

template <typename RowAt>
std::string html_of(std::size_t count, RowAt row_at)
{
    std::string html;
    // A value, its copy and the text; a row's tags and attributes.
    html.reserve(room_for(count, row_at, 3, 400));
    html += html_start;
    html += "<tr>";
    for (const std::string_view word : header_words()) {
        html += "<th>";
        append_escaped(html, word);
        html += "</th>";
    }
    html += "</tr>\n";
    for (std::size_t i = 0; i < count; ++i) {
        const TableCells& cells = row_at(i);
        html += "<tr>";
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const ColumnFormats& formats = columns[column];
            const std::optional<ShownNumber> number = shown_number(cells[column], formats.percent);
            html += "<td";
            if (number) {
                // LibreOffice reads sdval in the language sdnum names; Excel x:num.
                html += " sdval=\"";
                const std::size_t value_start = html.size();
                append_value(html, *number, formats.percent);
                const std::size_t value_size = html.size() - value_start;
                html += "\" sdnum=\"";
                html += formats.sdnum;
                html += "\" x:num=\"";
                html.append(html, value_start, value_size);
                html += '"';
                if (!formats.excel.empty()) {
                    html += " style=\"mso-number-format:'";
                    html += formats.excel;
                    html += "'\"";
                }
            }
            html += '>';
            append_escaped(html, cells[column]);
            html += "</td>";
        }
        html += "</tr>\n";
    }
    html += html_end;
    return html;
}

// Gnumeric's clipboard cells: each value with its type (40 a number, 60 a
// text), a number in the C locale with the format it is shown in; the
// header's words, which have no column's formats, are text.
void append_gnumeric_cell(std::string& xml, std::string_view row, std::size_t column, std::string_view text,
                          const ColumnFormats* formats)
{
    xml += "    <gnm:Cell Row=\"";
    xml += row;
    xml += "\" Col=\"";
    xml += static_cast<char>('0' + column);
    const std::optional<ShownNumber> number =
        formats ? shown_number(text, formats->percent) : std::optional<ShownNumber>();
    if (number) {
        xml += "\" ValueType=\"40\"";
        if (!formats->gnumeric.empty()) {
            xml += " ValueFormat=\"";
            append_escaped(xml, formats->gnumeric);
            xml += '"';
        }
        xml += '>';
        append_value(xml, *number, formats->percent);
    } else {
        xml += "\" ValueType=\"60\">";
        append_escaped(xml, text);
    }
    xml += "</gnm:Cell>\n";
}

template <typename RowAt>
std::string gnumeric_of(std::size_t count, RowAt row_at)
{
    std::string xml;
    // Each value and its row's four elements.
    xml.reserve(room_for(count, row_at, 1, 300));
    xml += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gnm:ClipboardRange xmlns:gnm=\"http://www.gnumeric.org/v10.dtd\" Cols=\"4\" Rows=\"";
    xml += std::to_string(count + 1);
    xml += "\" BaseCol=\"0\" BaseRow=\"0\">\n  <gnm:Cells>\n";
    const auto words = header_words();
    for (std::size_t column = 0; column < words.size(); ++column) {
        append_gnumeric_cell(xml, "0", column, words[column], nullptr);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const TableCells& cells = row_at(i);
        const std::string row = std::to_string(i + 1);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            append_gnumeric_cell(xml, row, column, cells[column], &columns[column]);
        }
    }
    xml += "  </gnm:Cells>\n</gnm:ClipboardRange>\n";
    return xml;
}

}  // namespace

TableCopy table_copy(std::span<const TableCells> rows)
{
    const auto row_at = [rows](std::size_t i) -> const TableCells& { return rows[i]; };
    return {table_copy_text(rows), html_of(rows.size(), row_at), gnumeric_of(rows.size(), row_at)};
}

TableCopy table_copy(const std::vector<TableCells>& table, std::span<const int> chosen)
{
    const auto row_at = [&](std::size_t i) -> const TableCells& {
        return table[static_cast<std::size_t>(chosen[i])];
    };
    return {table_copy_text(table, chosen), html_of(chosen.size(), row_at), gnumeric_of(chosen.size(), row_at)};
}

std::string table_copy_html(std::span<const TableCells> rows)
{
    return html_of(rows.size(), [rows](std::size_t i) -> const TableCells& { return rows[i]; });
}

}  // namespace tempolift
