#pragma once

// Everything a program of this class library uses, in one include.

#include "Events.h"
#include "Exception.h"
#include "SysUtils.h"
#include "TApplication.h"
#include "TBitmap.h"
#include "TCanvas.h"
#include "TColor.h"
#include "TCustomForm.h"
#include "TDBGrid.h"
#include "TImage.h"
#include "TPageControl.h"
#include "TPanel.h"
#include "TPen.h"
#include "TPublishedTable.h"
#include "TScrollBox.h"
#include "TTabSheet.h"
#include "Types.h"
#include "WinApi.h"
