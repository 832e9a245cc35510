// The live test of the definition being edited (Tmain's handlers for the
// site choice, "Test Engine", "Cancel Test" and the test's HTTP client).
#include "lmpro.h"

#include "answerviewer.h"
#include "definitiontest.h"
#include "enginedatapage.h"
#include "enginedefinition.h"
#include "httpclient.h"
#include "lamp.h"
#include "lprofile.h"
#include "messages.h"
#include "testpage.h"
#include "testsite.h"
#include "textcodec.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

void Tmain::ComboBox1Change(const QString &text)
{
    guarded(this, [&] {
        m_siteload->setToloadlist(text);
        m_siteload->BitBtn1Click();
    });
}

void Tmain::btn1Click()
{
    guarded(this, [&] { runTest(); });
}

void Tmain::runTest()
{
    if (m_http->isBusy())
        return;
    TestPage *page = testPage();
    const QString choice = page->siteChoice()->currentText();
    if (!DefinitionTest::siteChosen(choice)) {
        Messages::show(this, QStringLiteral("You must first select a site to submit to this test engine."), title());
        return;
    }
    const QString savedAs = EngineFile::pathFor(dataDir(), engineDataPage()->engineName()->text());
    if (savedAs.isEmpty() || !QFileInfo(savedAs).isFile()) {
        Messages::show(this, QStringLiteral("Please save this engine before testing it."), title());
        return;
    }

    m_quietsave = true;
    if (!saveEngine())
        return;

    page->replyLines()->clear();
    page->viewer()->clear();
    m_reply.clear();
    m_replyType.clear();
    QCoreApplication::processEvents();

    Messages::show(this, QStringLiteral("Make sure you have an internet connection established and then hit OK"),
                   title());

    // A site's full URL typed as the choice tests the profile saved for it.
    const QString profile = DefinitionTest::profileForChoice(sitesDir(), choice);
    if (!profile.isEmpty()) {
        m_siteload->setToloadlist(profile);
        m_siteload->BitBtn1Click();
    }

    // Everything the request needs is read now: edits made while it runs
    // count from the next test on.
    const QString engine = engineDataPage()->engineName()->text();
    const QString action = engineDataPage()->action()->text();
    const QString method = engineDataPage()->method()->currentText();
    SiteRecord site = m_form1->record();
    SubmissionRequest request;
    const RequestBuilder::Outcome outcome = DefinitionTest::build(dataDir(), engine, action, method, site, request);
    if (outcome == RequestBuilder::Outcome::MissingDefinition) {
        Messages::show(this, QStringLiteral("Data file for ") + engine + QStringLiteral(" missing."), title());
        return;
    }
    if (outcome == RequestBuilder::Outcome::EmptyUrl)
        return;
    // The defaults put in for empty data stay in the test form.
    m_form1->setRecord(site);
    sendTest(request.url, request.method, request.body);
}

void Tmain::sendTest(const QString &url, const QString &method, const QByteArray &body)
{
    TestPage *page = testPage();
    page->lamp()->setOn(true);
    page->setRequestRunning(true);
    QCoreApplication::processEvents();

    auto finish = [&] {
        page->lamp()->setOn(false);
        m_http->abort();
        page->setRequestRunning(false);
        QCoreApplication::processEvents();
    };
    try {
        switch (DefinitionTest::sendKind(method)) {
        case DefinitionTest::Send::Post:
            m_http->post(url, body);
            break;
        case DefinitionTest::Send::Get:
            m_http->get(url);
            break;
        case DefinitionTest::Send::Nothing:
            break;
        }
        QCoreApplication::processEvents();
    } catch (const HttpError &e) {
        if (!DefinitionTest::isAcceptedFailure(e.message()))
            Messages::show(this, QStringLiteral("The following error occurred: ") + e.message(), title());
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void Tmain::ExplorerButton1Click()
{
    m_http->abort();
}

void Tmain::HTTP1Header(const QString &field, const QString &value)
{
    if (field.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0)
        m_replyType = value;
}

void Tmain::HTTP1Transfer(qint64 bytes, const QByteArray &text)
{
    Q_UNUSED(bytes);
    m_reply += text;
    testPage()->replyLines()->appendPlainText(TextCodec::decode(text));
}

void Tmain::HTTP1EndTransfer()
{
    // The page is shown from the reply as received, not from the memo's
    // lines, so that a break between two pieces splits no word or tag.
    testPage()->viewer()->showAnswer(m_reply, m_replyType);
}
