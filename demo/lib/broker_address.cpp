/*
 * Converts the broker address to and from JSON and a file: save() writes the JSON through
 * QSaveFile with owner-only permissions, and load() reads it back and rejects anything fromJson()
 * does not accept. connectConfig() gives the same fields with the port as text.
 */
#include "lib/broker_address.h"

#include <QFile>
#include <QSaveFile>

Json BrokerAddress::toJson() const {
    return Json{{"host", host.toStdString()},
                {"port", port},
                {"vhost", vhost.toStdString()},
                {"user", user.toStdString()},
                {"password", password.toStdString()}};
}

std::optional<BrokerAddress> BrokerAddress::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    // All four text fields and an unsigned numeric port must be present; one missing or mistyped
    // field rejects the whole address.
    for (const char* key : {"host", "vhost", "user", "password"}) {
        if (!json.contains(key) || !json[key].is_string()) return std::nullopt;
    }
    if (!json.contains("port") || !json["port"].is_number_unsigned()) return std::nullopt;
    const auto text = [&](const char* key) { return QString::fromStdString(json[key].get<std::string>()); };
    return BrokerAddress{text("host"), json["port"].get<quint16>(), text("vhost"), text("user"),
                         text("password")};
}

bool BrokerAddress::save(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The permissions are set before the password is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QByteArray::fromStdString(toJson().dump()));
    return file.commit();
}

std::optional<BrokerAddress> BrokerAddress::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // Parsing without exceptions turns malformed text into a value that is not an object, so
    // fromJson() rejects it and the error names the file.
    auto address = fromJson(Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false));
    if (!address && error) *error = QStringLiteral("%1 is not a broker address").arg(path);
    return address;
}

// Port 40123 comes out as "40123".
Json BrokerAddress::connectConfig() const {
    return Json{{"user", user.toStdString()},
                {"password", password.toStdString()},
                {"vhost", vhost.toStdString()},
                {"host", host.toStdString()},
                {"port", std::to_string(port)}};
}

QCommandLineOption brokerFileOption() {
    return QCommandLineOption(QStringLiteral("broker-file"),
                              QStringLiteral("Broker address written by lumeno-demo-broker."),
                              QStringLiteral("path"));
}
