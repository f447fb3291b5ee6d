/*
 * Finds a text by its id and fills its numbered places from the caller's list, whose order
 * therefore matters; an id without a row gives an empty string.
 */
#include "AccessibleText.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<TAccessibleTextId, const char*>, 9> kTexts{{
    {TAccessibleTextId::PageTabList, "Pages"},
    {TAccessibleTextId::ChartVisiblePart, "Chart, pixels %1 to %2 of %3"},
    {TAccessibleTextId::ChartHelp, "Scroll with Up, Down, Page Up, Page Down, Home and End"},
    {TAccessibleTextId::ScrollAreaVisible, "Scrolled area, pixels %1 to %2 of %3"},
    {TAccessibleTextId::ScrollAreaHelp, "Scroll with Up, Down, Page Up, Page Down, Home and End"},
    {TAccessibleTextId::VerticalScrollBar, "Vertical scroll bar"},
    {TAccessibleTextId::GridRows, "Data grid, %1 rows"},
    {TAccessibleTextId::GridOneRow, "Data grid, 1 row"},
    {TAccessibleTextId::GridHelp, "No records: the grid is bound to no data"},
}};
}  // namespace

String AccessibleText(TAccessibleTextId id, std::initializer_list<long long> numbers) {
    const char* pattern = "";
    for (const auto& [key, text] : kTexts)
        if (key == id)
            pattern = text;
    String result;
    for (const char* p = pattern; *p != '\0'; ++p) {
        // For a character below '1' this wraps to a huge value, which the range test on p[1]
        // rejects before the index is used.
        const auto index = static_cast<std::size_t>(p[1] - '1');
        // Given {1, 476, 15000}, %2 has index 1 and becomes 476; a place without a number is
        // copied as it stands.
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9' && index < numbers.size()) {
            result += IntToStr(numbers.begin()[index]);
            ++p;
        } else {
            result += *p;
        }
    }
    return result;
}
