#pragma once

#include "PanelWidget.h"

// The wizard's panels that this library holds: the page map (5) and the
// page grid (7), for the main form to make.
PanelMakers LayoutPanels();
