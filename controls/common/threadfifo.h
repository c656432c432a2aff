// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_COMMON_THREADFIFO_H
#define CONTROLS_COMMON_THREADFIFO_H

// A first-in first-out queue between threads: any number of producers Put,
// one consumer at a time Gets, waiting when asked to.  Elements are shared
// pointers, so an element dropped by RemoveAll or Close is freed with its
// last reference.  Whoever shares the queue between threads keeps it alive
// with a shared pointer; the destructor closes it first, so a consumer
// blocked in Get returns null before the queue goes.
//
// "Not empty" behaves as a manual-reset event: it is set by Put and cleared
// only when a removing Get takes the last element, so after RemoveAll a
// waiting Get returns null at once.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace ctlcommon {

template <class T>
class CThreadFIFO {
 public:
  using Item = std::shared_ptr<T>;

  CThreadFIFO() = default;
  ~CThreadFIFO() {
    Close();
    std::lock_guard<std::mutex> reader(readerLock_);  // the consumer has left Get
  }
  CThreadFIFO(const CThreadFIFO&) = delete;
  CThreadFIFO& operator=(const CThreadFIFO&) = delete;

  // False (and the item let go) once the queue is closed.
  bool Put(Item item) {
    {
      std::lock_guard<std::mutex> lock(dataLock_);
      if (closed_) return false;
      items_.push_back(std::move(item));
      notEmpty_ = true;
    }
    cv_.notify_all();
    return true;
  }

  // The oldest element, or null.  With wait, an empty queue is waited on
  // once, until a Put or a Close; with remove, the element leaves the queue.
  Item Get(bool wait, bool remove) {
    std::lock_guard<std::mutex> reader(readerLock_);
    std::unique_lock<std::mutex> lock(dataLock_);
    if (items_.empty() && wait) cv_.wait(lock, [this] { return notEmpty_ || closed_; });
    if (items_.empty()) return nullptr;
    Item item = items_.front();
    if (remove) {
      items_.pop_front();
      if (items_.empty()) notEmpty_ = false;
    }
    return item;
  }

  // Drops every element; "not empty" keeps its state.
  void RemoveAll() {
    std::deque<Item> dropped;
    std::lock_guard<std::mutex> lock(dataLock_);
    dropped.swap(items_);
  }

  // Drops every element, wakes a waiting consumer and refuses later Puts.
  void Close() {
    std::deque<Item> dropped;
    {
      std::lock_guard<std::mutex> lock(dataLock_);
      dropped.swap(items_);
      closed_ = true;
      notEmpty_ = true;
    }
    cv_.notify_all();
  }

  bool Empty() const {
    std::lock_guard<std::mutex> lock(dataLock_);
    return items_.empty();
  }

 private:
  mutable std::mutex dataLock_;
  std::mutex readerLock_;  // held by the one consumer inside Get
  std::condition_variable cv_;
  std::deque<Item> items_;
  bool notEmpty_ = false;
  bool closed_ = false;
};

}  // namespace ctlcommon

#endif  // CONTROLS_COMMON_THREADFIFO_H
