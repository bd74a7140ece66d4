#pragma once

#include <memory>

#include "app/models/connect.h"
#include "app/models/tasks.h"
#include "support/libs/rest/http/http_client.h"

// The terminals service: connect and the tasks of the point-of-sale terminal.
class TerminalsRestClient {
public:
    // `componentKey` is the display's own component ("lumeno-app").
    TerminalsRestClient(const QString& baseUrl, const QString& componentKey);

    // PUT "/api/v1/terminals/<terminalId>/components/<own component>/connect"
    Task<ConnectResponse> sendConnect(QString terminalId, ConnectData data);
    // POST "/api/v1/terminals/<terminalId>/components/<componentKey>/tasks?wait=false"
    Task<TaskResponse> sendTask(QString componentKey, TaskData data, QString terminalId);
    // GET "/api/v1/tasks/<taskId>"
    Task<TaskResponse> getTask(QString taskId);

    const std::shared_ptr<HttpClient>& client() const { return client_; }

private:
    std::shared_ptr<HttpClient> client_;
    QString componentKey_;
};
