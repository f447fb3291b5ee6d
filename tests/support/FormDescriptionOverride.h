#pragma once

// Replaces the main form's description for the lifetime of this object, then puts the real one back.

#include <string>
#include <string_view>

#include "FormResources.h"

class FormDescriptionOverride {
public:
    explicit FormDescriptionOverride(std::string_view text) : saved_(FindFormResource("TForm1")) {
        RegisterFormResource("TForm1", text);
    }
    ~FormDescriptionOverride() { RegisterFormResource("TForm1", saved_); }
    FormDescriptionOverride(const FormDescriptionOverride&) = delete;
    FormDescriptionOverride& operator=(const FormDescriptionOverride&) = delete;

    // The real description.
    const std::string& Saved() const { return saved_; }

private:
    std::string saved_;  // a copy: registering again frees the text a view would point into
};
