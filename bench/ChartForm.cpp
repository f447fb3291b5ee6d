/*
 * Rewrites the digits of one height in the form's text and registers the result under the same
 * name, so the call has to come before the form is created.
 */
#include "ChartForm.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "FormResources.h"

void UseChartHeight(int height) {
    std::string text(FindFormResource("TForm1"));
    const std::size_t image = text.find("object Image1: TImage");
    // A missing image passes npos on, so one check covers both failures.
    const std::size_t field = image == std::string::npos ? image : text.find("Height = ", image);
    if (field == std::string::npos)
        throw std::runtime_error("the form description has no chart image height");
    const std::size_t value = field + std::strlen("Height = ");
    const std::size_t end = text.find_first_not_of("0123456789", value);
    text.replace(value, end - value, std::to_string(height));
    RegisterFormResource("TForm1", text);
}
