// The back end taken down while the form's windows are still open (the application outlives it, as
// after a failed start-up): every widget goes exactly once, children before their parents.

#include <gtest/gtest.h>

#include <QPointer>
#include <memory>
#include <vector>

#include "Main.h"
#include "QtBackend.h"
#include "QtControlWidget.h"

TEST(QtShutdown, TheBackEndDeletesEveryWidgetStillOpenOnce) {
    auto backend = std::make_unique<QtBackend>();
    SetBackend(backend.get());
    Application = new TApplication(nullptr);
    Application->CreateForm(Form1);
    Form1->Show();
    std::vector<QPointer<QtControlWidget>> widgets;
    for (TWinControl* control :
         std::vector<TWinControl*>{Form1, Form1->PageControl1, Form1->TabSheet2, Form1->Panel1, Form1->Panel2,
                                   Form1->DBGrid1, Form1->ScrollBox1})
        widgets.emplace_back(backend->WidgetOf(*control));
    for (const auto& widget : widgets)
        ASSERT_FALSE(widget.isNull());

    SetBackend(nullptr);
    backend.reset();

    for (const auto& widget : widgets)
        EXPECT_TRUE(widget.isNull());

    // The form goes on a back end of its own, which has none of its windows.
    auto cleanup = std::make_unique<QtBackend>();
    SetBackend(cleanup.get());
    delete Application;
    Application = nullptr;
    Form1 = nullptr;
    SetBackend(nullptr);
}
