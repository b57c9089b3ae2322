#pragma once
// Which thread made and which took apart each QObject while one of these lives, from the hooks Qt
// calls for every QObject made and taken apart (the ones tools that follow a program's objects
// use): a test sees whether documents stay on the thread that shows them.

#include <QMutex>
#include <QObject>
#include <QSet>
#include <thread>

// Qt's table of hooks; the slots of the calls for every QObject made and taken apart.
extern quintptr qtHookData[];

class ObjectThreads {
public:
    ObjectThreads() : home_(std::this_thread::get_id())
    {
        current() = this;
        madeBefore_ = qtHookData[AddSlot];
        takenApartBefore_ = qtHookData[RemoveSlot];
        qtHookData[AddSlot] = reinterpret_cast<quintptr>(&onMade);
        qtHookData[RemoveSlot] = reinterpret_cast<quintptr>(&onTakenApart);
    }
    ~ObjectThreads()
    {
        qtHookData[AddSlot] = madeBefore_;
        qtHookData[RemoveSlot] = takenApartBefore_;
        current() = nullptr;
    }
    ObjectThreads(const ObjectThreads&) = delete;
    ObjectThreads& operator=(const ObjectThreads&) = delete;

    // Whether the object was made, or taken apart, on another thread than the one that made this.
    bool madeAside(const QObject* object) const
    {
        const QMutexLocker lock(&mutex_);
        return madeAside_.contains(object);
    }
    bool takenApartAside(const QObject* object) const
    {
        const QMutexLocker lock(&mutex_);
        return takenApartAside_.contains(object);
    }
    // Whether the object was taken apart, on any thread.
    bool takenApart(const QObject* object) const
    {
        const QMutexLocker lock(&mutex_);
        return takenApart_.contains(object);
    }
    // How many objects were made on another thread.
    qsizetype madeAsideCount() const
    {
        const QMutexLocker lock(&mutex_);
        return madeAside_.size();
    }

private:
    static constexpr int AddSlot = 3;
    static constexpr int RemoveSlot = 4;

    static ObjectThreads*& current()
    {
        static ObjectThreads* watching = nullptr;
        return watching;
    }
    static void onMade(QObject* object)
    {
        ObjectThreads* watching = current();
        if (watching && std::this_thread::get_id() != watching->home_) {
            const QMutexLocker lock(&watching->mutex_);
            watching->madeAside_.insert(object);
        }
    }
    static void onTakenApart(QObject* object)
    {
        ObjectThreads* watching = current();
        if (!watching)
            return;
        const QMutexLocker lock(&watching->mutex_);
        watching->takenApart_.insert(object);
        if (std::this_thread::get_id() != watching->home_)
            watching->takenApartAside_.insert(object);
    }

    std::thread::id home_;
    quintptr madeBefore_ = 0;
    quintptr takenApartBefore_ = 0;
    mutable QMutex mutex_;
    QSet<const QObject*> madeAside_;
    QSet<const QObject*> takenApart_;
    QSet<const QObject*> takenApartAside_;
};
