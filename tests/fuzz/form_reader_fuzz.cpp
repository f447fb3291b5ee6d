// Any bytes as the main form's description: the form is built, or construction fails with an
// EReadError that says where and what. Nothing else may happen: no crash, hang, leak or other failure.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FakeBackend.h"
#include "FormResources.h"
#include "Main.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FakeApplication application;
    RegisterFormResource("TForm1", text);
    try {
        Application->CreateForm(Form1);
    } catch (const EReadError& error) {
        if (!error.HasLocation() || error.Message().find(", line ") == std::string::npos)
            std::abort();  // every fault names its line
        if (Form1 != nullptr)
            std::abort();  // a form that failed to build is not left behind
    } catch (const EOutOfResources&) {
        // A description may ask for controls too large to lay out; that is reported, not a fault.
    }
    return 0;
}
