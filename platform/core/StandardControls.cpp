/*
 * Registers the page, tab sheet, panel, grid, scroll box and image controls by class name.
 */
#include "StandardControls.h"

#include "ClassRegistry.h"
#include "TDBGrid.h"
#include "TImage.h"
#include "TPageControl.h"
#include "TPanel.h"
#include "TScrollBox.h"
#include "TTabSheet.h"

void RegisterStandardControls() {
    // A static local is initialised once, so repeated calls register nothing twice.
    static const bool registered = [] {
        RegisterClass<TPageControl>("TPageControl");
        RegisterClass<TTabSheet>("TTabSheet");
        RegisterClass<TPanel>("TPanel");
        RegisterClass<TDBGrid>("TDBGrid");
        RegisterClass<TScrollBox>("TScrollBox");
        RegisterClass<TImage>("TImage");
        return true;
    }();
    (void)registered;
}
