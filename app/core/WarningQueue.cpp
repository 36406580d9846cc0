/*
 * Post counts each request, then queues the warning unless the shared depth counter has reached
 * kMaxDepth or an identical warning is waiting or open. TakeNext moves the front warning to the
 * open list without lowering the depth, and BoxClosed pops the newest open one and lowers the
 * depth.
 */
#include "app/core/WarningQueue.h"

#include <algorithm>

bool TWarningQueue::Post(std::string caption, std::string text)
{
    // Counted before the checks, so dropped and duplicate requests still show in Requests.
    ++m_requests[{caption, text}];
    TWarning w{std::move(caption), std::move(text)};
    if (m_depth >= kMaxDepth || OpenOrWaiting(w))
        return false;
    ++m_depth;
    m_pending.push_back(std::move(w));
    if (m_onQueued)
        m_onQueued();
    return true;
}

std::optional<TWarning> TWarningQueue::TakeNext()
{
    if (m_pending.empty())
        return std::nullopt;
    TWarning w = std::move(m_pending.front());
    m_pending.pop_front();
    m_open.push_back(w);
    return w;
}

void TWarningQueue::BoxClosed()
{
    if (!m_open.empty())
        m_open.pop_back();
    if (m_depth > 0)
        --m_depth;
}

long TWarningQueue::Requests(const std::string& caption, const std::string& text) const
{
    auto it = m_requests.find({caption, text});
    return it == m_requests.end() ? 0 : it->second;
}

bool TWarningQueue::OpenOrWaiting(const TWarning& w) const
{
    return std::find(m_pending.begin(), m_pending.end(), w) != m_pending.end() ||
           std::find(m_open.begin(), m_open.end(), w) != m_open.end();
}
