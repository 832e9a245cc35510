/*
 * Builds and sends the sign-up form and turns what happened into what the window shows. body,
 * contentType and formUrl give the request's parts, and proxyPort checks the typed port before
 * sending. Sender::send sets up the HttpClient, arms its own single-shot time bound wired to
 * abort, and blocks in the client's post. The Result then goes to judge, which uses the redirect
 * rule shared with submissions to pick the window's Verdict.
 */
#include "signup.h"

#include "apperror.h"
#include "httpclient.h"
#include "submissionoutcome.h"
#include "submissionrequest.h"

#include <QPointer>
#include <QTimer>

#include <exception>

namespace SignUp {

QByteArray body(const Form &form)
{
    // Fields go out in a fixed order; e.g. First "Ann Lee" with both opt-ins off gives
    // "First=Ann+Lee&Last=...&E-Mail=..." with nothing after the address.
    QByteArray out = "First=" + RequestBuilder::formEncode(form.first);
    out += "&Last=" + RequestBuilder::formEncode(form.last);
    out += "&E-Mail=" + RequestBuilder::formEncode(form.email);
    if (form.lumaroAnnouncements)
        out += "&Lumaro=" + RequestBuilder::formEncode(QStringLiteral("Lumaro Announcements"));
    if (form.otherAnnouncements)
        out += "&QmHQ=" + RequestBuilder::formEncode(QStringLiteral("Other Quillmark HQ Announcements"));
    return out;
}

QString contentType()
{
    return QStringLiteral("application/x-www-form-urlencoded");
}

QString formUrl(const Endpoints &endpoints)
{
    return endpoints.value(QStringLiteral("SignUpForm"));
}

Port proxyPort(const QString &text)
{
    Port port;
    if (text.isEmpty())
        return port;
    // Text that is no number gives 0 and so is refused like "0" or "70000"; "8080" gives port
    // 8080.
    const int value = strToIntDef(text, 0);
    if (value < 1 || value > 65535)
        port.error = AppError::notInteger(text).message();
    else
        port.value = quint16(value);
    return port;
}

Sender::Sender(HttpClient *client, QObject *parent) : QObject(parent), m_client(client)
{}

bool Sender::isBusy() const
{
    // A sender whose client has been destroyed counts as idle, so abort() then does nothing.
    return m_client && m_client->isBusy();
}

void Sender::abort()
{
    if (!isBusy())
        return;
    // Set before aborting so that the HttpError the abort raises inside send is classed as
    // Interrupted, not HttpFailure.
    m_interrupted = true;
    m_client->abort();
}

Result Sender::send(const QString &url, const Form &form, const QString &proxyServer, quint16 proxyPort)
{
    m_client->setProxy(proxyServer, proxyPort);
    m_client->setContentType(contentType());
    m_client->setTimeout(0);  // bounded here, so that the end is known as an interruption
    m_interrupted = false;
    QTimer bound;
    bound.setSingleShot(true);
    // A zero or negative timeout leaves the timer unstarted, so only an explicit abort() can end
    // the wait early.
    connect(&bound, &QTimer::timeout, this, &Sender::abort);
    if (m_timeoutMs > 0)
        bound.start(m_timeoutMs);

    // The window that owns this sender may go while the request waits.
    const QPointer<Sender> self(this);
    // Guards the client as well as the sender: handlers running during post's wait may destroy
    // either.
    const QPointer<HttpClient> client(m_client);
    Result result;
    try {
        client->post(url, body(form));
        result.kind = Result::Kind::Sent;
    } catch (const HttpError &e) {
        // The short-circuit reads m_interrupted only while the sender still exists.
        result.kind = !self || m_interrupted ? Result::Kind::Interrupted : Result::Kind::HttpFailure;
        result.message = e.message();
    } catch (const AppError &e) {
        result.kind = Result::Kind::OtherFailure;
        result.message = e.message();
    } catch (const std::exception &e) {
        result.kind = Result::Kind::OtherFailure;
        result.message = QString::fromLocal8Bit(e.what());
    }
    // With either object gone, status and reason stay at 0 and empty and the kind becomes
    // Interrupted, even for a reply that arrived.
    if (!self || !client) {
        result.kind = Result::Kind::Interrupted;
        return result;
    }
    // Stopping here keeps the bound from calling abort after the request has ended.
    bound.stop();
    result.status = client->lastStatusCode();
    result.reason = client->lastReasonPhrase();
    return result;
}

Verdict judge(const Result &result)
{
    const Verdict thanks{Verdict::Kind::ThankYou, QStringLiteral("Thank you for using Lumaro")};
    switch (result.kind) {
    case Result::Kind::Sent:
        return thanks;
    case Result::Kind::HttpFailure:
        // e.g. status 302 with reason "Found" counts as success; a 404 or a refused connection
        // stays silent.
        if (SubmissionJudge::isAcceptedRedirect(result.status, result.reason))
            return thanks;
        return {Verdict::Kind::Silent, QString()};
    case Result::Kind::Interrupted:
        return {Verdict::Kind::Silent, QString()};
    case Result::Kind::OtherFailure:
        break;
    }
    // Only OtherFailure reaches here, and the error box shows the exception's message.
    return {Verdict::Kind::Error, result.message};
}

}  // namespace SignUp
