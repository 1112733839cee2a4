#pragma once

#include "recordingtarget.h"

#include "render/sheetoutput.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace aquivo::test {

// Print jobs kept in memory: what each page drew, and a job that fails on
// request.
struct Jobs
{
    std::vector<std::unique_ptr<RecordingTarget>> pages;
    bool installed = true;
    int failAt = 0; // 1-based job number that fails; 0 none
    int attempts = 0;
    QStringList titles; // each job's title in the queue
    PaperGeometry paper{210, 297, 200, 287};
};

class FakeJobSink : public PageJobSink
{
public:
    explicit FakeJobSink(Jobs &jobs)
        : m_jobs(jobs)
    {
    }
    bool ready() const override { return m_jobs.installed; }
    QString reason() const override { return QStringLiteral("プリンタがインストールされていません。"); }
    PaperGeometry paper() const override { return m_jobs.paper; }
    SheetDrawResult printPage(const std::function<SheetDrawResult(DrawTarget &)> &draw) override
    {
        ++m_jobs.attempts;
        m_jobs.titles << jobTitle();
        if (m_jobs.attempts == m_jobs.failAt)
            return {false, QStringLiteral("印刷に失敗しました。")};
        auto target = std::make_unique<RecordingTarget>();
        const SheetDrawResult r = draw(*target);
        m_jobs.pages.push_back(std::move(target));
        return r;
    }

private:
    Jobs &m_jobs;
};

} // namespace aquivo::test
