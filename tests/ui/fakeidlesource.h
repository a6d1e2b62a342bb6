#pragma once

#include "ui/desktop/idlesource.h"

#include <optional>
#include <utility>
#include <vector>

// The desktop's idle time as the test sets it; it counts the asks. While answers are held back they
// reach the asker only when the test lets them, each with the idle time of its ask.
struct FakeIdle {
    std::optional<qint64> idleMs = 0;
    int asks = 0;
    bool holdAnswers = false;
    std::vector<std::pair<ui::IdleSource::Answer, std::optional<qint64>>> held;

    void answerHeld()
    {
        for (auto& [answer, ms] : std::exchange(held, {}))
            answer(ms);
    }
};

class InjectedIdleSource : public ui::IdleSource {
public:
    explicit InjectedIdleSource(FakeIdle& fake) : m_fake(fake) {}
    void askIdleMs(Answer answer) override
    {
        ++m_fake.asks;
        if (m_fake.holdAnswers)
            m_fake.held.emplace_back(std::move(answer), m_fake.idleMs);
        else
            answer(m_fake.idleMs);
    }

private:
    FakeIdle& m_fake;
};
