#include "instrument_text.hpp"

#include "formats.hpp"
#include "table_text.hpp"

namespace tempolift {
namespace {

std::string fmt_fine(std::int64_t value, FineWriting writing)
{
    return writing == FineWriting::hexadecimal ? fmt_signed_hex(value) : fmt_signed_int(value);
}

std::string fmt_transpose_range(const Instrument& instrument)
{
    switch (instrument.transpose_by) {
    case TransposeBy::note_played:
        return std::string(text_named("transpose_by_note"));
    case TransposeBy::any:
        return std::string(text_named("transpose_any"));
    case TransposeBy::parameter:
        break;
    }
    return fmt_signed_int(instrument.transpose.lowest) + ".." + fmt_signed_int(instrument.transpose.highest);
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

// "%1" and "%2" of text replaced by the two parts.
std::string filled(std::string_view text, const std::string& first, const std::string& second)
{
    std::string whole(text);
    whole.replace(whole.find("%1"), 2, first);
    whole.replace(whole.find("%2"), 2, second);
    return whole;
}

}  // namespace

InstrumentCells fmt_instrument_row(const Instrument& instrument, const InstrumentSetting& setting)
{
    return {std::string(instrument.name),
            fmt_transpose_range(instrument),
            "1/" + std::to_string(instrument.fine_steps),
            fmt_fine(instrument.fine.lowest, instrument.fine_writing) + ".." +
                fmt_fine(instrument.fine.highest, instrument.fine_writing),
            fmt_signed_int(setting.transpose),
            fmt_fine(setting.fine, instrument.fine_writing),
            fmt_bpm(setting.bpm),
            fmt_signed_fixed(setting.bpm_off, 2),
            fmt_signed_fixed(setting.cents_off, 2),
            std::string(note(setting.reach))};
}

std::vector<InstrumentCells> instrument_rows(double bpm_start, double bpm_target)
{
    const std::vector<InstrumentSetting> settings = instrument_settings(bpm_start, bpm_target);
    std::vector<InstrumentCells> rows;
    rows.reserve(settings.size());
    for (std::size_t i = 0; i < settings.size(); ++i) {
        rows.push_back(fmt_instrument_row(instruments[i], settings[i]));
    }
    return rows;
}

std::string instrument_table_text(std::span<const InstrumentCells> rows)
{
    std::string text(instrument_header_line);
    for (const InstrumentCells& row : rows) {
        text += '\n';
        append_tab_separated(text, row);
    }
    return text;
}

std::string instruments_heading(double bpm_start, double bpm_target)
{
    return filled(text_named("instruments_heading"), fmt_bpm(bpm_start), fmt_bpm(bpm_target));
}

}  // namespace tempolift
