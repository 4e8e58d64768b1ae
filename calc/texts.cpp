#include "texts.hpp"

namespace tempolift {
namespace {

// Two texts or two messages of one name: which one a front end shows would
// depend on the order of the list.
template <typename Named, std::size_t count>
constexpr bool names_differ(const Named (&list)[count])
{
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            if (list[i].name == list[j].name) {
                return false;
            }
        }
    }
    return true;
}
static_assert(names_differ(texts));
static_assert(names_differ(messages));

}  // namespace

const Message* find_message(std::string_view name)
{
    for (const Message& message : messages) {
        if (message.name == name) {
            return &message;
        }
    }
    return nullptr;
}

std::string without_access_key(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 == text.size() || text[i + 1] != '&') {
                continue;
            }
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

}  // namespace tempolift
