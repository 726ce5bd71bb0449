// The round-trip pattern "O": yyyy-MM-ddTHH:mm:ss.fffffff followed by the kind's suffix.
#include <cstdlib>
#include <utility>

#include "platform/util/date_time.h"
#include "platform/util/number_text.h"

namespace platform {
namespace {

// Length of the text before the kind's suffix, and of the "+hh:mm" suffix.
constexpr std::size_t kStemLength = 27;
constexpr std::size_t kOffsetLength = 6;

// `count` decimal digits at `at`; the caller has checked the length.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
    // Starts at zero and shifts left one decimal place per character, so "045" gives 45. The
    // longest field read here has seven digits, at most 9999999, which fits an int.
    int value = 0;
    for (char c : text.substr(at, count)) {
        // Signs and spaces are refused too, so "+7" or " 7" cannot pass as a two-digit field.
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::string format_o(const LocalDateTime& value) {
    const DateFields f = date_fields(value);
    std::string text = pad_int(f.year, 4) + "-" + two_digits(f.month) + "-" + two_digits(f.day) +
                       "T" + two_digits(f.hour) + ":" + two_digits(f.minute) + ":" +
                       two_digits(f.second) + "." + pad_int(f.fraction, 7);
    switch (value.kind) {
        case DateTimeKind::Local: {
            // The sign is written separately, because dividing a negative offset would leave a
            // minus on both parts: -90 becomes "-", 01 and 30, giving "-01:30".
            const int offset = std::abs(value.offset_minutes);
            return text + (value.offset_minutes < 0 ? "-" : "+") + two_digits(offset / 60) + ":" +
                   two_digits(offset % 60);
        }
        case DateTimeKind::Utc:
            return text + "Z";
        case DateTimeKind::Unspecified:
            break;
    }
    return text;
}

std::optional<LocalDateTime> parse_o(std::string_view text) {
    // The fixed positions read below, and the substr that takes the suffix, rely on this length.
    if (text.size() < kStemLength) return std::nullopt;
    const std::string_view suffix = text.substr(kStemLength);

    // An empty suffix keeps these defaults; make_date_time accepts only a zero offset for kinds
    // other than Local.
    DateTimeKind kind = DateTimeKind::Unspecified;
    int offset_minutes = 0;
    if (suffix == "Z") {
        kind = DateTimeKind::Utc;
    } else if (suffix.size() == kOffsetLength) {
        const auto hours = digits(suffix, 1, 2);
        const auto minutes = digits(suffix, 4, 2);
        // Minutes need their own check, since the sum hides them: "+01:75" would become 135
        // minutes, well within the offset range make_date_time tests.
        if ((suffix[0] != '+' && suffix[0] != '-') || suffix[3] != ':' || !hours || !minutes ||
            *minutes > 59) {
            return std::nullopt;
        }
        kind = DateTimeKind::Local;
        // The sign covers hours and minutes together: "-05:30" gives -(5 * 60 + 30) = -330.
        offset_minutes = (suffix[0] == '-' ? -1 : 1) * (*hours * 60 + *minutes);
    } else if (!suffix.empty()) {
        return std::nullopt;
    }

    // The digit reads skip over these positions, so a wrong separator would otherwise go
    // unnoticed.
    for (const auto& [at, separator] : {std::pair<std::size_t, char>{4, '-'},
                                        {7, '-'},
                                        {10, 'T'},
                                        {13, ':'},
                                        {16, ':'},
                                        {19, '.'}}) {
        if (text[at] != separator) return std::nullopt;
    }
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = digits(text, 17, 2);
    const auto fraction = digits(text, 20, 7);
    if (!year || !month || !day || !hour || !minute || !second || !fraction) return std::nullopt;
    // make_date_time checks the ranges of the fields and the offset.
    return make_date_time({*year, *month, *day, *hour, *minute, *second, *fraction}, offset_minutes,
                          kind);
}

}  // namespace platform
