/*
 * Two fixed red log lines, each naming a service that is absent from the scene and telling the
 * developer which template object to place there.
 */
#include "framework/BrovintelLogs.h"

namespace TarvuUtility {

void BrovintelLogs::GameFlowMissing() {
    ShowColorLog(
        "Game flow service is missing ",
        " Place the GameFlowService template object in the scene to wire up the game-flow dependencies.",
        "red");
}

void BrovintelLogs::FxMissing() {
    ShowColorLog("Fx service is missing ",
                 " Place the FxService template object in the scene to wire up the effects dependencies.",
                 "red");
}

}  // namespace TarvuUtility
