#include "QtApplicationScope.h"

#include <QApplication>

namespace {
char defaultName[] = "ruledchart";
}

QtApplicationScope::QtApplicationScope(char* programPath)
    : argv_{programPath != nullptr ? programPath : defaultName, nullptr},
      application_(std::make_unique<QApplication>(argc_, argv_)) {
    QApplication::setStyle(QStringLiteral("Windows"));
}

QtApplicationScope::~QtApplicationScope() = default;
