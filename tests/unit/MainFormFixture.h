#pragma once

// A fresh application on the fake window system with the main form built from its description, the
// way WinMain builds it. The application frees the form when the test ends.

#include <gtest/gtest.h>

#include "FakeBackend.h"
#include "Main.h"

class MainFormFixture : public ::testing::Test {
protected:
    // `textHeight` is the fake screen's text height; the form was designed at 13.
    explicit MainFormFixture(int textHeight = 13) : textHeight_(textHeight) {}
    ~MainFormFixture() override { Form1 = nullptr; }

    void SetUp() override {
        app.backend.textHeight = textHeight_;
        try {
            Application->CreateForm(Form1);
        } catch (const Exception& e) {
            FAIL() << "building the form failed: " << e.Message();
        }
        ASSERT_NE(Form1, nullptr);
    }

    // Shows the form and gives it the focus, as the window system does when it first appears.
    void ShowAndActivate() {
        Form1->Show();
        Form1->WindowActivated();
    }

    FakeApplication app;

private:
    int textHeight_;
};
