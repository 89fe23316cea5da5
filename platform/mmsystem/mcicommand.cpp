#include "platform/mmsystem/mcicommand.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Words separated by blanks; a word in double quotes may hold blanks.
std::variant<std::vector<std::string>, MCIERROR> SplitWords(const char* text) {
    std::vector<std::string> words;
    const char* p = text;
    while (true) {
        while (IsSpace(*p)) ++p;
        if (!*p) return words;
        std::string word;
        if (*p == '"') {
            const char* end = ++p;
            while (*end && *end != '"') ++end;
            if (!*end) return MCIERR_NO_CLOSING_QUOTE;
            word.assign(p, end);
            p = end + 1;
        } else {
            const char* end = p;
            while (*end && !IsSpace(*end)) ++end;
            word.assign(p, end);
            p = end;
        }
        words.push_back(std::move(word));
    }
}

std::optional<MciCommand::Verb> VerbOf(std::string_view word) {
    using Verb = MciCommand::Verb;
    for (const auto& [name, verb] : {std::pair{"open", Verb::Open}, {"play", Verb::Play},
                                     {"stop", Verb::Stop}, {"close", Verb::Close}})
        if (SameWord(word, name)) return verb;
    return std::nullopt;
}

}  // namespace

std::variant<MciCommand, MCIERROR> ParseMciCommand(const char* text) {
    if (!text) return MCIERR_MISSING_COMMAND_STRING;
    auto split = SplitWords(text);
    if (auto* error = std::get_if<MCIERROR>(&split)) return *error;
    const auto& words = std::get<std::vector<std::string>>(split);
    if (words.empty()) return MCIERR_MISSING_COMMAND_STRING;
    const auto verb = VerbOf(words[0]);
    if (!verb) return MCIERR_UNRECOGNIZED_COMMAND;
    if (words.size() < 2 || words[1].empty()) return MCIERR_MISSING_DEVICE_NAME;
    MciCommand command;
    command.verb = *verb;
    command.device = words[1];
    bool hasType = false, hasAlias = false;
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string& word = words[i];
        const bool isOpen = command.verb == MciCommand::Verb::Open;
        const bool hasValue = i + 1 < words.size();
        if (SameWord(word, "notify")) {
            if (command.notify) return MCIERR_DUPLICATE_FLAGS;
            command.notify = true;
        } else if (isOpen && (SameWord(word, "type") || SameWord(word, "alias"))) {
            const bool type = SameWord(word, "type");
            bool& seen = type ? hasType : hasAlias;
            if (seen) return MCIERR_DUPLICATE_FLAGS;
            if (!hasValue || words[i + 1].empty()) return MCIERR_MISSING_STRING_ARGUMENT;
            seen = true;
            (type ? command.type : command.alias) = words[++i];
        } else if (command.verb == MciCommand::Verb::Play && SameWord(word, "from")) {
            if (command.hasFrom) return MCIERR_DUPLICATE_FLAGS;
            if (!hasValue) return MCIERR_MISSING_PARAMETER;
            const std::string& value = words[++i];
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), command.from);
            if (error != std::errc() || end != value.data() + value.size()) return MCIERR_BAD_INTEGER;
            command.hasFrom = true;
        } else {
            return MCIERR_UNRECOGNIZED_KEYWORD;
        }
    }
    return command;
}
