#pragma once

#include <QtGlobal>

#include <coroutine>
#include <map>

// The order in which results read on workers are taken up on the interface thread. Each page gets
// a ticket when it arrives; its reader's result is taken up only after every earlier ticket's, so a
// small page read quickly never overtakes a large one that arrived before it, and the store sees
// the marketplace's answers in the order they came, as when they were read where they arrived.
//
// Interface thread only.
class ReadOrder {
public:
    static ReadOrder& shared();

    quint64 issue() { return m_issued++; }

    class Turn {
    public:
        Turn(ReadOrder& order, quint64 ticket) : m_order(order), m_ticket(ticket) {}
        bool await_ready() const noexcept { return m_order.m_next == m_ticket; }
        void await_suspend(std::coroutine_handle<> waiting) { m_order.m_waiting.emplace(m_ticket, waiting); }
        void await_resume() { m_order.pass(); }

    private:
        ReadOrder& m_order;
        quint64 m_ticket;
    };
    // Resumes the awaiting coroutine once every earlier ticket has had its turn; the next ticket's
    // turn comes after this one's coroutine has run up to its next suspension.
    Turn turn(quint64 ticket) { return Turn(*this, ticket); }

private:
    void pass();

    quint64 m_issued = 0;
    quint64 m_next = 0;
    std::map<quint64, std::coroutine_handle<>> m_waiting;
};
