/*
 * Exercises the event bus: the order of its four handler lists, what makes two handlers the same,
 * and what happens when a handler changes the bus, destroys an object, dispatches again or throws.
 * Handlers mostly append a short text to a shared journal, so one comparison checks both which of
 * them ran and in what order. The lists are split by two properties: with or without arguments,
 * and permanent or one-time. Several tests also look into the bus's maps, because an event whose
 * last handler is gone must leave no empty entry behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/EventDispatcher.h"
#include "platform/core/Log.h"

namespace game {
namespace {

// Records every call as "<name>:<event id>" in a shared journal.
struct Listener {
  std::string name;
  // Not owned; the vector has to outlive the listener.
  std::vector<std::string>* journal;
  void OnEvent(int evtId, const std::any& parameter) {
    std::string text = name + ":" + std::to_string(evtId);
    // Only a string payload is added to the text: "a:5:p" with one, "a:5" when the event carries
    // nothing, since any_cast on a pointer then returns null.
    if (const auto* s = std::any_cast<std::string>(&parameter)) text += ":" + *s;
    journal->push_back(text);
  }
  void OnNoPara() { journal->push_back(name + ":np"); }
  // Covers registration of a const member function.
  void OnConst() const { journal->push_back(name + ":const"); }
};

// GoogleTest builds a new fixture for each test, so every test starts with an empty bus and
// journal.
class EventDispatcherTest : public ::testing::Test {
 protected:
  EventDispatcher bus;
  std::vector<std::string> journal;
  Listener a{"a", &journal};
  Listener b{"b", &journal};
};

TEST_F(EventDispatcherTest, DispatchOrderIsParamThenNoParamThenOnceLists) {
  // Registration runs almost opposite to the expected order, so the result can only come from the
  // order of the lists.
  bus.AddListenerOnce(5, &b, &Listener::OnNoPara);
  bus.AddListenerOnce(5, &b, &Listener::OnEvent);
  bus.AddListener(5, &a, &Listener::OnNoPara);
  bus.AddListener(5, &a, &Listener::OnEvent);
  bus.AddListener(5, &b, &Listener::OnEvent);
  bus.DispatchEvent(5, std::string("p"));
  EXPECT_EQ(journal, (std::vector<std::string>{"a:5:p", "b:5:p", "a:np", "b:5:p", "b:np"}));

  journal.clear();
  // The first dispatch used up both one-time handlers, so only the three permanent ones answer
  // now.
  bus.DispatchEvent(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:5", "b:5", "a:np"}));
  EXPECT_FALSE(bus.eventOnceHandlers().contains(5));
  EXPECT_FALSE(bus.eventOnceNoParaHandlers().contains(5));
}

TEST_F(EventDispatcherTest, DuplicateRegistrationIsLoggedAndIgnored) {
  engine::LogCapture cap;
  bus.AddListener(EventID::CoinChange, &a, &Listener::OnEvent);
  bus.AddListener(EventID::CoinChange, &a, &Listener::OnEvent);
  // The duplicate check covers one-time handlers too: the second call is logged and the handler
  // still runs once.
  bus.AddListenerOnce(7, &a, &Listener::OnNoPara);
  bus.AddListenerOnce(7, &a, &Listener::OnNoPara);
  EXPECT_TRUE(cap.Contains("多次添加事件:-2147483646"));
  EXPECT_TRUE(cap.Contains("多次添加事件:7"));
  bus.DispatchEvent(EventID::CoinChange);
  bus.DispatchEvent(7);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:-2147483646", "a:np"}));
}

TEST_F(EventDispatcherTest, IdentityIsObjectAndMethodNotCallable) {
  // Same method on another object, or another method on the same object, is a different handler.
  bus.AddListener(1, &a, &Listener::OnNoPara);
  bus.AddListener(1, &b, &Listener::OnNoPara);
  bus.AddListener(1, &a, &Listener::OnConst);
  // Three separate entries: a and b with one method, and a with a second method.
  EXPECT_EQ(bus.eventNoParaHandlers().at(1)->size(), 3u);

  // A handler rebuilt from the same pair removes the registered one.
  bus.RemoveListener(1, EventNoParaAction(&a, &Listener::OnNoPara));
  bus.DispatchEvent(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"b:np", "a:const"}));

  // Tagged handlers (lambdas) compare by target and tag.
  int calls = 0;
  EventAction tagged(HandlerId::Tagged(&a, 42), [&](int, const std::any&) { ++calls; });
  bus.AddListener(2, tagged);
  // Same target and tag, so this one is dropped although its lambda differs. Had it replaced the
  // first, calls would be 100; had it been added, 101.
  bus.AddListener(2, EventAction(HandlerId::Tagged(&a, 42), [&](int, const std::any&) { calls += 100; }));
  bus.DispatchEvent(2);
  EXPECT_EQ(calls, 1);
  // Only the identity is compared, so an empty callable is enough to remove the registered one.
  bus.RemoveListener(2, EventAction(HandlerId::Tagged(&a, 42), nullptr));
  EXPECT_FALSE(bus.eventHandlers().contains(2));
}

// A plain function has no target object, so this handler is identified by the function alone.
void FreeHandler(int, const std::any&) {}

TEST_F(EventDispatcherTest, RemoveHandlesMissingListsAndDeletesEmptyEntries) {
  bus.RemoveListener(9, &a, &Listener::OnEvent);  // no list at all
  bus.AddListener(9, &FreeHandler);
  bus.AddListener(9, &a, &Listener::OnEvent);
  bus.RemoveListener(9, &b, &Listener::OnEvent);  // not registered
  // Removing b's handler, which was never registered, leaves the other two in place.
  EXPECT_EQ(bus.eventHandlers().at(9)->size(), 2u);
  bus.RemoveListener(9, &a, &Listener::OnEvent);
  bus.RemoveListener(9, &FreeHandler);
  EXPECT_FALSE(bus.eventHandlers().contains(9));

  // Removal covers the one-time list of the same kind, and only that kind.
  bus.AddListenerOnce(9, &a, &Listener::OnEvent);
  bus.AddListener(9, &a, &Listener::OnNoPara);
  // One call removes the one-time handler with arguments but leaves the same object's handler
  // without arguments.
  bus.RemoveListener(9, &a, &Listener::OnEvent);
  EXPECT_FALSE(bus.eventOnceHandlers().contains(9));
  EXPECT_TRUE(bus.eventNoParaHandlers().contains(9));
}

// All four lists are filled first, so the dispatch after Clear shows which two survive: the
// permanent and the one-time list without arguments.
TEST_F(EventDispatcherTest, ClearKeepsListsWithoutArguments) {
  bus.AddListener(3, &a, &Listener::OnEvent);
  bus.AddListenerOnce(3, &a, &Listener::OnEvent);
  bus.AddListener(3, &a, &Listener::OnNoPara);
  bus.AddListenerOnce(3, &b, &Listener::OnNoPara);
  bus.Clear();
  EXPECT_TRUE(bus.eventHandlers().empty());
  EXPECT_TRUE(bus.eventOnceHandlers().empty());
  bus.DispatchEvent(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:np", "b:np"}));
}

TEST_F(EventDispatcherTest, ChangesDuringAStepTakeEffectNextDispatch) {
  int added = 0;
  EventNoParaAction late(HandlerId::Tagged(this, 2), [&] { ++added; });
  // The first handler removes the second and adds a third; this dispatch still runs its snapshot.
  bus.AddListener(4, EventNoParaAction(HandlerId::Tagged(this, 1), [&] {
                    journal.push_back("first");
                    // b is still waiting for its turn in this step when it is removed, and it runs
                    // all the same because the step works on a copy of the list.
                    bus.RemoveListener(4, &b, &Listener::OnNoPara);
                    bus.AddListener(4, late);
                  }));
  bus.AddListener(4, &b, &Listener::OnNoPara);
  bus.DispatchEvent(4);
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "b:np"}));
  EXPECT_EQ(added, 0);

  journal.clear();
  // Now b is gone and the handler added last time runs. The first handler adds it again, which is
  // ignored as a duplicate, so it counts once.
  bus.DispatchEvent(4);
  EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
  EXPECT_EQ(added, 1);
}

// A listener that subscribes itself while it lives, as screens and scenes do; a forgetful one leaves
// its handler behind when it goes.
class Subscriber : public EventListener {
 public:
  // The constructor subscribes and the destructor unsubscribes, so the bus must outlive the
  // object. With forgetful set, the destructor leaves the handler on the bus.
  Subscriber(EventDispatcher& bus, int evtId, bool once, std::vector<std::string>& journal,
             bool forgetful = false)
      : bus_(bus), evtId_(evtId), forgetful_(forgetful), journal_(journal) {
    if (once)
      bus_.AddListenerOnce(evtId_, this, &Subscriber::OnEvent);
    else
      bus_.AddListener(evtId_, this, &Subscriber::OnEvent);
  }
  // One removal call serves both kinds, since RemoveListener also covers the one-time list.
  ~Subscriber() {
    if (!forgetful_) bus_.RemoveListener(evtId_, this, &Subscriber::OnEvent);
  }
  void OnEvent(int, const std::any&) { journal_.push_back("subscriber"); }

 private:
  EventDispatcher& bus_;
  int evtId_;
  bool forgetful_;
  std::vector<std::string>& journal_;
};

TEST_F(EventDispatcherTest, AHandlerWhoseObjectAnEarlierHandlerDestroyedIsNotCalled) {
  for (const bool once : {false, true}) {
    SCOPED_TRACE(once ? "one-time" : "permanent");
    journal.clear();
    std::unique_ptr<Subscriber> victim, spared;
    // The lambda refers to pointers that are still empty here and filled below. It has to be
    // registered before both subscribers, so that it runs first and acts while they are still
    // waiting.
    const EventAction killer(HandlerId::Tagged(this, 1), [&](int, const std::any&) {
      journal.push_back("killer");
      victim.reset();
      // A live object removed in the same step still runs: the snapshot holds for live objects.
      bus.RemoveListener(12, spared.get(), &Subscriber::OnEvent);
    });
    if (once)
      bus.AddListenerOnce(12, killer);
    else
      bus.AddListener(12, killer);
    victim = std::make_unique<Subscriber>(bus, 12, once, journal);
    spared = std::make_unique<Subscriber>(bus, 12, once, journal);
    bus.DispatchEvent(12);
    // The victim is skipped because its object is gone, while the spared one runs although it was
    // just removed: being destroyed overrides the copied list, being removed does not.
    EXPECT_EQ(journal, (std::vector<std::string>{"killer", "subscriber"})) << "the spared one only";
    // A permanent killer must leave the bus before this pass ends, as it refers to locals of the
    // loop body. For a one-time killer there is nothing left to remove.
    bus.RemoveListener(12, killer);
    spared.reset();
    EXPECT_FALSE(bus.eventHandlers().contains(12));
  }
}

TEST_F(EventDispatcherTest, AnObjectGoneWithoutUnsubscribingIsSkippedAndLetsANewOneSubscribe) {
  // A new object in the same memory registers the same method: no duplicate, and it is called.
  alignas(Subscriber) unsigned char memory[sizeof(Subscriber)];
  // Placement new puts both objects at the same address, so their handlers have the same target
  // and method. Only whether the object is still alive can tell them apart.
  auto* first = new (memory) Subscriber(bus, 14, false, journal, /*forgetful=*/true);
  first->~Subscriber();
  bus.DispatchEvent(14);
  EXPECT_TRUE(journal.empty());
  engine::LogCapture cap;
  auto* second = new (memory) Subscriber(bus, 14, false, journal);
  // The handler left by the dead object must not count as a duplicate, or the new object would
  // never be called.
  EXPECT_FALSE(cap.Contains("多次添加事件"));
  bus.DispatchEvent(14);
  EXPECT_EQ(journal, (std::vector<std::string>{"subscriber"}));
  // Objects made by placement new need an explicit destructor call. This one unsubscribes, and the
  // map check shows that the dead object's handler is gone as well.
  second->~Subscriber();
  EXPECT_FALSE(bus.eventHandlers().contains(14));
}

TEST_F(EventDispatcherTest, HandlerAddedToALaterListRunsInTheSameDispatch) {
  // The list is copied when its own step begins, not when the dispatch begins. Handlers without
  // arguments come after those with arguments, so one added here is still in time.
  bus.AddListener(6, EventAction(HandlerId::Tagged(this, 1),
                                 [&](int, const std::any&) { bus.AddListener(6, &a, &Listener::OnNoPara); }));
  bus.DispatchEvent(6);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:np"}));
}

TEST_F(EventDispatcherTest, OnceHandlerRaisingItsEventAgainRunsOnce) {
  int calls = 0;
  bus.AddListenerOnce(8, EventNoParaAction(HandlerId::Tagged(this, 1), [&] {
                        ++calls;
                        // The one-time list must be taken off the bus before its handlers run,
                        // otherwise this call would find the same handler again and recurse
                        // without end.
                        bus.DispatchEvent(8);  // re-entrant: dispatched completely right here
                      }));
  bus.DispatchEvent(8);
  bus.DispatchEvent(8);
  EXPECT_EQ(calls, 1);
}

TEST_F(EventDispatcherTest, ThrowingHandlerEndsDispatchWithoutEscaping) {
  engine::LogCapture cap;
  bus.AddListener(10, &a, &Listener::OnEvent);
  bus.AddListener(10, EventAction(HandlerId::Tagged(this, 1),
                                  [](int, const std::any&) { throw std::runtime_error("boom"); }));
  bus.AddListener(10, &b, &Listener::OnEvent);
  bus.AddListenerOnce(10, &b, &Listener::OnNoPara);
  EXPECT_NO_THROW(bus.DispatchEvent(10));
  // The handler ahead of the throwing one has run; b's, behind it in the same list, is not
  // reached.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:10"}));
  EXPECT_TRUE(cap.Contains("boom"));
  // The step that failed never reached the one-time list, so it is still waiting.
  EXPECT_EQ(bus.eventHandlers().at(10)->size(), 3u);
  EXPECT_TRUE(bus.eventOnceNoParaHandlers().contains(10));
}

// Item events count up from the smallest 32-bit int: item 7 gives -2147483648 + 7 = -2147483641.
// Item -1 steps below that minimum and wraps round to the largest value, 2147483647.
TEST(EventIDTest, ItemEventsWrapFromTheBase) {
  EXPECT_EQ(EventID::ItemCountChange(1), EventID::DiamondChange);
  EXPECT_EQ(EventID::ItemCountChange(1), -2147483647);
  EXPECT_EQ(EventID::ItemCountChange(7), -2147483641);
  EXPECT_EQ(EventID::ItemCountChange(-1), 2147483647);
}

TEST(EventDispatcherSingletonTest, SingletonIsOneLazyInstance) {
  EXPECT_EQ(&EventDispatcher::Singleton(), &EventDispatcher::Singleton());
}

}  // namespace
}  // namespace game
