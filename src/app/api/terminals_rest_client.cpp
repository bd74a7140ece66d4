/*
 * Builds the terminals client and sends connect, task and task-status requests. It reuses the
 * payloads client's bearer hook and a retry client built the same way, so requests carry the token
 * ServiceAuth holds, and a 401 is renewed and repeated once. componentKey_ is fixed at
 * construction and used only by sendConnect, while sendTask takes its component key as an
 * argument.
 */
#include "app/api/terminals_rest_client.h"

#include "app/api/auth_rest_client.h"
#include "app/api/payloads_rest_client.h"
#include "app/api/refresh_token_interceptor.h"
#include "support/libs/rest/compact_log_interceptor.h"
#include "support/libs/rest/http_client_builder.h"

TerminalsRestClient::TerminalsRestClient(const QString& baseUrl, const QString& componentKey)
    : componentKey_(componentKey) {
    BaseOptions options;
    options.baseUrl = baseUrl;
    auto retry = PayloadsRestClient::retryClient(baseUrl);
    client_ = HttpClientBuilder::instanceClient(
        [retry](HttpClient& client) {
            // Here the log interceptor comes before the refresh interceptor, both appended in
            // order.
            client.interceptors().append(std::make_shared<CompactLogInterceptor>());
            client.interceptors().append(std::make_shared<RefreshTokenInterceptor>(retry));
        },
        &PayloadsRestClient::configureRequest, 1, options);
}

// The terminal id and the component key are each encoded as one path segment. The reply must be a
// JSON object, or responseObject throws.
Task<ConnectResponse> TerminalsRestClient::sendConnect(QString terminalId, ConnectData data) {
    auto client = client_;
    const QString path = QStringLiteral("/api/v1/terminals/") + encodePathSegment(terminalId) +
                         QStringLiteral("/components/") + encodePathSegment(componentKey_) +
                         QStringLiteral("/connect");
    const HttpResponse response = co_await client->put(path, HttpBody::fromJson(data.toJson()));
    co_return ConnectResponse::fromJson(responseObject(response));
}

Task<TaskResponse> TerminalsRestClient::sendTask(QString componentKey, TaskData data, QString terminalId) {
    auto client = client_;
    const QString path = QStringLiteral("/api/v1/terminals/") + encodePathSegment(terminalId) +
                         QStringLiteral("/components/") + encodePathSegment(componentKey) +
                         QStringLiteral("/tasks");
    // The request is sent with the query wait=false, and the reply is parsed as a TaskResponse.
    const HttpResponse response = co_await client->post(path, HttpBody::fromJson(data.toJson()),
                                                        {{QStringLiteral("wait"), QStringLiteral("false")}});
    co_return TaskResponse::fromJson(responseObject(response));
}

Task<TaskResponse> TerminalsRestClient::getTask(QString taskId) {
    auto client = client_;
    const HttpResponse response =
        co_await client->get(QStringLiteral("/api/v1/tasks/") + encodePathSegment(taskId));
    co_return TaskResponse::fromJson(responseObject(response));
}
