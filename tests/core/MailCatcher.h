#pragma once
// Takes the mailto: URLs the program opens, so that no mail program starts in a test.
#include <QObject>
#include <QUrl>

#include <vector>

class MailCatcher : public QObject
{
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};
