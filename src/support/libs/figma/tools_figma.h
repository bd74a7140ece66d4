#pragma once

// The design-overlay tool: an image from the design service laid over the application. Registered
// with the support services; it holds no state until the overlay itself is built.
class ToolsFigma {};
