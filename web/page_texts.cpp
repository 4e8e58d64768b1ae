// The texts and message boxes of calc/texts.hpp as the page shows them, for
// the build (web/prerender.mjs), which writes them into the page: one line
// of JSON on standard output, {"texts": {name: text}, "messages": {name:
// {"kind", "title", "text"}}}, the texts without their access keys' marks.
#include <cstdio>
#include <string>
#include <string_view>

#include "calc/texts.hpp"

namespace {

// A JSON string of UTF-8 text.
std::string quoted(std::string_view text)
{
    std::string json = "\"";
    for (const char character : text) {
        if (character == '"' || character == '\\') {
            json += '\\';
            json += character;
        } else if (static_cast<unsigned char>(character) < 0x20) {
            char escaped[7];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(character));
            json += escaped;
        } else {
            json += character;
        }
    }
    return json + '"';
}

}  // namespace

int main()
{
    using namespace tempolift;
    std::string json = "{\"texts\": {";
    for (const NamedText& named : texts) {
        json += (&named == texts ? "" : ", ") + quoted(named.name) + ": " + quoted(without_access_key(named.text));
    }
    json += "}, \"messages\": {";
    for (const Message& message : messages) {
        json += (&message == messages ? "" : ", ") + quoted(message.name) + ": {\"kind\": " +
                quoted(message.kind == MessageKind::critical ? "critical" : "information") +
                ", \"title\": " + quoted(message.title) + ", \"text\": " + quoted(message.text) + "}";
    }
    json += "}}\n";
    return std::fputs(json.c_str(), stdout) >= 0 ? 0 : 1;
}
