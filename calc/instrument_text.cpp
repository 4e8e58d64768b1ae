#include "instrument_text.hpp"

#include <algorithm>
#include <charconv>

#include "formats.hpp"

namespace tempolift {
namespace {

// The list as the table goes through it, without the sources, which no
// table shows: the program (the web page's core above all, which a slow
// link brings) carries none of them.
constexpr auto listed_instruments = [] {
    std::array<Instrument, std::size(instruments)> list{};
    std::copy(std::begin(instruments), std::end(instruments), list.begin());
    for (Instrument& instrument : list) {
        instrument.source = {};
    }
    return list;
}();

void append_fine(std::string& text, std::int64_t value, FineWriting writing)
{
    if (writing == FineWriting::hexadecimal) {
        append_signed_hex(text, value);
    } else {
        append_signed_int(text, value);
    }
}

void append_range(std::string& text, const SettingRange& range, FineWriting writing)
{
    append_fine(text, range.lowest, writing);
    text += "..";
    append_fine(text, range.highest, writing);
}

void append_transpose_range(std::string& text, const Instrument& instrument)
{
    switch (instrument.transpose_by) {
    case TransposeBy::note_played:
        text += text_named("transpose_by_note");
        return;
    case TransposeBy::any:
        text += text_named("transpose_any");
        return;
    case TransposeBy::parameter:
        append_range(text, instrument.transpose, FineWriting::signed_decimal);
        return;
    }
}

// "1/N", with N's digits as std::to_chars writes them.
void append_fine_step(std::string& text, std::int64_t steps)
{
    std::array<char, 24> digits;
    text += "1/";
    text.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), steps).ptr);
}

// Why the setting is not the nearest transpose and fine value, if it is not.
std::string_view note(Reach reach)
{
    switch (reach) {
    case Reach::transpose_held:
        return text_named("transpose_held");
    case Reach::out_of_reach:
        return text_named("out_of_reach");
    case Reach::within:
        break;
    }
    return {};
}

}  // namespace

void append_instrument_row(std::string& text, const Instrument& instrument, const InstrumentSetting& setting)
{
    text += instrument.name;
    text += '\t';
    append_transpose_range(text, instrument);
    text += '\t';
    append_fine_step(text, instrument.fine_steps);
    text += '\t';
    append_range(text, instrument.fine, instrument.fine_writing);
    text += '\t';
    append_signed_int(text, setting.transpose);
    text += '\t';
    append_fine(text, setting.fine, instrument.fine_writing);
    text += '\t';
    append_bpm(text, setting.bpm);
    text += '\t';
    append_signed_fixed(text, setting.bpm_off, 2);
    text += '\t';
    append_signed_fixed(text, setting.cents_off, 2);
    text += '\t';
    text += note(setting.reach);
}

std::string instrument_table_text(double bpm_start, double bpm_target)
{
    const DeltaDetails d = delta_details(bpm_start, bpm_target);
    std::string text(instrument_header_line);
    for (const Instrument& instrument : listed_instruments) {
        text += '\n';
        append_instrument_row(text, instrument, instrument_setting(instrument, bpm_start, bpm_target, d));
    }
    return text;
}

std::string instruments_heading(double bpm_start, double bpm_target)
{
    std::string heading(text_named("instruments_heading"));
    heading.replace(heading.find("%1"), 2, fmt_bpm(bpm_start));
    heading.replace(heading.find("%2"), 2, fmt_bpm(bpm_target));
    return heading;
}

}  // namespace tempolift
