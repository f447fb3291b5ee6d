#pragma once

// Registers the main form's description with the chart image made `height` pixels tall, everything
// else as shipped: the benchmark-only form that shows how the program's costs follow the chart's height.
// Raises std::runtime_error when the description has no chart image height to change.
void UseChartHeight(int height);
