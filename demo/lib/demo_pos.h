#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <vector>

#include "support/libs/json_models/json_serializable_model.h"

// The demo's point of sale: who it is, how the display pairs with it, and the cash-desk loop it plays.
namespace DemoPos {

inline const QString terminalId = QStringLiteral("pos-demo-1");
inline const QString componentName = QStringLiteral("lumeno-pos-demo");
inline const QString connectionCode = QStringLiteral("123456");

// The pairing payload's data part (what the command line carries and the payloads service wraps).
Json pairingPayload();
// The point of sale's own task inbox on the fake back end: the subscribe tasks the displays created.
QString inboxPath();
// Where the fake back end serves the demo pictures (file names appended).
QString picturesPath();

struct Step {
    QString title;  // printed by the simulator
    Json context;   // the app context published
    std::chrono::milliseconds hold;
};

// One round: idle slideshow, an order growing line by line, a loyalty client, a discount, paying, paid with
// earned points, then the loop starts over at idle. `picturesUrl` is the base address of the pictures.
std::vector<Step> scenario(const QString& picturesUrl);

// The broker message that hands `context` to the display whose own terminal id is `displayId`.
QByteArray contextMessage(const QString& displayId, const Json& context, const QDateTime& createdAt);

}  // namespace DemoPos
