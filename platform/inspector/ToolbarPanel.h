#pragma once

namespace hh {

class Inspector;

// Play controls, debug drawing switches, reload, the frame time graph by phase and the last
// reload's report.
class ToolbarPanel {
public:
    static void Draw(Inspector& inspector);

private:
    static void DrawControls(Inspector& inspector);
    static void DrawFrameGraph(Inspector& inspector);
    static void DrawReport(Inspector& inspector);
};

}  // namespace hh
