// The delivery point of a transport level, and transport levels seen from the level after.
#include "fieldwork/transport.h"
#include "fieldwork/transport_things.h"
#include "testkit/story_fixture.h"

namespace {

// Every test starts with the farmer aboard, the milk showing, the field arrow on and the tractor
// free, so each thing a delivery changes begins in the opposite state.
class Delivery : public StoryFixture {
protected:
    void SetUp() override {
        StoryFixture::SetUp();
        // Boarding comes before the transport level is made, so it runs as it would in a field
        // level.
        Board();
        eng::GameObject& level = game->CreateObject("TransportLevel");
        auto& transport = level.AddComponent<game::TransporterLevel>();
        // Set before ShowTransportThings is called below, which shows the load chosen here.
        transport.Transport_Milk = true;
        eng::GameObject& trolley = game->CreateObject("Trolly");
        cargo = &trolley.AddComponent<game::TransporterThings>();
        // Each entry pairs a member pointer with an object name, so one loop fills all three
        // fields. Only the first entry names std::pair; that gives the list its element type, and
        // the others convert to it.
        for (auto [field, name] : {std::pair{&game::TransporterThings::Wheat, "Wheat"},
                                   {&game::TransporterThings::Cow, "Cow"}, {&game::TransporterThings::Milk, "Milk"}}) {
            eng::GameObject& load = game->CreateObject(name, &trolley.transform());
            // All loads start off, so the milk can be showing only because ShowTransportThings
            // switched it on.
            load.SetActive(false);
            (cargo->*field) = load;
        }
        cargo->ShowTransportThings();
        point = &game->CreateObject("DeliveryPoint");
        point->transform().SetPosition({0, -70, 0});
        point->AddComponent<eng::BoxCollider>().isTrigger = true;
        delivery = &point->AddComponent<game::Transporter_Trigger>();
        // Two lines, so the first press of the next button turns the page and the second ends the
        // instructions.
        script->AfterMachineDisconnectedInstructions = {"Delivered!", "Now park."};
        script->DirectionsTowardsField->SetActive(true);
        body->isKinematic = false;
    }

    game::TransporterThings* cargo = nullptr;
    eng::GameObject* point = nullptr;
    game::Transporter_Trigger* delivery = nullptr;
};

TEST_F(Delivery, OnlyTheTractorsBodyDelivers) {
    // The last tag differs from the accepted one only in the case of its first letter.
    for (const char* tag : {"FarmerCollider", "Machine", "TractorBack", "playerCollider"}) {
        delivery->OnTriggerEnter(Body(tag));
        EXPECT_TRUE(point->GetComponent<eng::BoxCollider>()->enabled()) << tag;
        EXPECT_FALSE(parking->activeSelf()) << tag;
        EXPECT_FALSE(body->isKinematic) << tag;
    }
}

TEST_F(Delivery, TheCargoStaysHalfASecondThenThePanelShowsAndTheCargoIsGone) {
    ASSERT_TRUE(cargo->Milk->activeSelf());
    delivery->OnTriggerEnter(Body("PlayerCollider"));
    // The box goes off at the contact, not after the delay, so the tractor cannot deliver twice
    // while the cargo is still waiting to go.
    EXPECT_FALSE(point->GetComponent<eng::BoxCollider>()->enabled());
    EXPECT_EQ(tractorArrow->target.get(), &gm->tractorInstantiatePoint->transform());
    EXPECT_TRUE(parking->activeSelf());
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(gm->Drive_PlayingButtons->activeSelf());
    EXPECT_TRUE(gm->BoolAfterMachineDisconnectedInstruction);
    // The text is in place from the contact on, though the panel that carries it opens only after
    // the delay.
    EXPECT_EQ(gm->StartMissionInstructionsText->text, "Delivered!");
    EXPECT_FALSE(script->DirectionsTowardsField->activeSelf());

    // The times count from the contact and lie on either side of half a second.
    struct Case {
        double after;  // seconds since the contact
        bool panel, cargoShown, pointThere;
    } cases[] = {{0.0, false, true, true}, {0.45, false, true, true}, {0.55, true, false, false}};
    double now = 0;
    for (const Case& c : cases) {
        // Step takes a length, not a moment, so it gets the difference from the last case: 0, then
        // 0.45, then 0.10 seconds.
        game.Step(c.after - now);
        now = c.after;
        EXPECT_EQ(gm->MissionStartInstructions->activeSelf(), c.panel) << c.after;
        EXPECT_EQ(cargo->Milk->activeSelf(), c.cargoShown) << c.after;
        EXPECT_EQ(point->activeSelf(), c.pointThere) << c.after;
    }
    EXPECT_TRUE(body->isKinematic) << "held until the lines are read";

    gm->InstructionsNextBtn();
    EXPECT_EQ(gm->StartMissionInstructionsText->text, "Now park.");
    // No line is left after the second, so this press closes the panel, frees the tractor and
    // gives the driving buttons back.
    gm->InstructionsNextBtn();
    EXPECT_FALSE(gm->MissionStartInstructions->activeSelf());
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(gm->Drive_PlayingButtons->activeSelf());
}

// An empty after-delivery list ends at the contact: the tractor drives on and the panel
// stays shut, so its next button cannot start the level's opening lines over.
TEST_F(Delivery, ADeliveryWithNoLinesLeavesThePanelShut) {
    script->AfterMachineDisconnectedInstructions = {};
    delivery->OnTriggerEnter(Body("PlayerCollider"));
    // Twice the unloading delay, so a panel that opened late would be caught too.
    game.Step(1);
    EXPECT_FALSE(gm->MissionStartInstructions->activeSelf());
    EXPECT_FALSE(cargo->Milk->activeSelf()) << "the cargo is still unloaded";
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(gm->Drive_PlayingButtons->activeSelf());
}

TEST_F(Delivery, TheDelayHoldsWhileTheGameIsPaused) {
    delivery->OnTriggerEnter(Body("PlayerCollider"));
    eng::Time::SetTimeScale(0);
    // Three seconds are six times the delay, yet at time scale 0 none of them count towards it:
    // the wait runs on game time.
    game.Step(3);
    EXPECT_TRUE(cargo->Milk->activeSelf());
    EXPECT_FALSE(gm->MissionStartInstructions->activeSelf());
    eng::Time::SetTimeScale(1);
    game.Step(0.55);
    EXPECT_FALSE(cargo->Milk->activeSelf());
}

TEST_F(Delivery, APointWithoutABoxVolumeStillDeliversAndGoes) {
    // The point from SetUp takes no part in this test; a second one with only a sphere is used.
    point->GetComponent<eng::BoxCollider>()->SetEnabled(false);
    eng::GameObject& round = game->CreateObject("RoundPoint");
    round.transform().SetPosition({0, -90, 0});
    round.AddComponent<eng::SphereCollider>().isTrigger = true;
    round.AddComponent<game::Transporter_Trigger>().OnTriggerEnter(Body("PlayerCollider"));
    EXPECT_TRUE(parking->activeSelf());
    // The contact switches off a box volume only, so the sphere stays on until the whole object
    // goes after the delay.
    EXPECT_TRUE(round.GetComponent<eng::SphereCollider>()->enabled());
    game.Step(0.55);
    EXPECT_FALSE(round.activeSelf());
    EXPECT_FALSE(cargo->Milk->activeSelf());
}

// The tractor carries its trolley switched off; a transport level puts it on when it is made.
TEST_F(Delivery, ATransportLevelPutsTheTractorsTrolleyOn) {
    eng::GameObject& trolley = game->CreateObject("TractorsTrolley", &tractor->transform());
    trolley.SetActive(false);
    // The trolley must be known to machines before the level component is added below, because
    // adding it is what switches the trolley on. No frame runs in between.
    machines->Trolly = trolley;
    game->CreateObject("NextTransportLevel").AddComponent<game::TransporterLevel>();
    EXPECT_TRUE(trolley.activeSelf());
}

// A transport level's tractor and trolley settle for a second and are then held until the
// farmer boards; boarding releases both, also when the farmer is quicker than that second.
class TransportBoarding : public StoryFixture, public ::testing::WithParamInterface<double> {
protected:
    void Extend(eng::Engine& e) override {
        e.CreateObject("TransportLevel").AddComponent<game::TransporterLevel>().Transport_Wheat = true;
        eng::GameObject& trolley = e.CreateObject("Trolly");
        trolley.transform().SetPosition({0, 1, -6});
        trolleyBody = &trolley.AddComponent<eng::Rigidbody>();
        // Without gravity the trolley does not drop once it is released.
        trolleyBody->useGravity = false;
        // Held from the start, so finding it free later shows that boarding released it.
        trolleyBody->isKinematic = true;
        machines->Trolly = trolley;
        eng::GameObject& pose = e.CreateObject("TractorReposition");
        pose.transform().SetPosition({0, 1, 0});
        script->TractorReposition = &pose.transform();
    }
    // Both bodies have to be free, since a tractor released alone would still be tied to a held
    // trolley.
    bool Free() const { return !body->isKinematic && !trolleyBody->isKinematic; }

    eng::Rigidbody* trolleyBody = nullptr;
};

// Boarding at 0.4 s (within the settling second) and at 1.5 s (after it).
TEST_P(TransportBoarding, BoardingReleasesTractorAndTrolleyWheneverItHappens) {
    game.Step(GetParam());
    Board();
    EXPECT_TRUE(Free()) << "boarding releases both";
    // Two more seconds carry the early case from 0.4 s to 2.4 s, past the moment at 1 s when the
    // settling hold would fall due. A hold that ignored the boarding would show here.
    game.Step(2);
    EXPECT_TRUE(Free()) << "and nothing holds them again";
}

// The early time checks that a pending hold is dropped, the late one that a hold already in place
// is undone.
INSTANTIATE_TEST_SUITE_P(BoardingTimes, TransportBoarding, ::testing::Values(0.4, 1.5));

// A level played after a transport level must not take the old level's objects for its own.
class AfterATransportLevel : public StoryFixture {
protected:
    // The transport scene has to be loaded and run before StoryFixture::SetUp builds the field
    // level, so that there are old instances for the new level to trip over.
    void SetUp() override {
        game->RegisterScene("Transport", [](eng::Engine& e, const std::string&) {
            e.CreateObject("level").AddComponent<game::TransporterLevel>().Transport_Wheat = true;
            eng::GameObject& trolley = e.CreateObject("trolley");
            auto& things = trolley.AddComponent<game::TransporterThings>();
            things.Wheat = e.CreateObject("wheat", &trolley.transform());
            things.Cow = e.CreateObject("cow", &trolley.transform());
            things.Milk = e.CreateObject("milk", &trolley.transform());
            return true;
        });
        EXPECT_TRUE(game->LoadSceneImmediate("Transport"));
        game.Frames(1);
        // Both instances must be set at this point; otherwise their absence in the test would
        // prove nothing.
        EXPECT_TRUE(game::TransporterLevel::instance);
        EXPECT_TRUE(game::TransporterThings::instance);
        StoryFixture::SetUp();
    }
};

TEST_F(AfterATransportLevel, ItsTrolleyAndCargoAreAbsent) {
    // The instances test false once the objects behind them have gone with the old scene.
    EXPECT_FALSE(game::TransporterLevel::instance);
    EXPECT_FALSE(game::TransporterThings::instance);
    // Boarding in a transport level would release a trolley; here there is none to miss.
    game->log().Clear();
    Board();
    // Any line at all fails the test and is printed, so a complaint about an absent trolley would
    // appear with its text.
    for (const eng::LogEntry& line : game->log().entries()) ADD_FAILURE() << "logged on boarding: " << line.text;
    EXPECT_TRUE(body->isKinematic) << "only the engine start releases a field level's tractor";

    // The after-uncoupling end leads to the final marker, not back to the garage.
    eng::GameObject& garage = game->CreateObject("DirectionsTowardsGarage");
    // Created objects start active, so the last check can pass only if something has switched the
    // garage marker off or never let it stay.
    script->DirectionsTowardsGarage = garage;
    // The flag is set by hand to stand for a machine already uncoupled, which spares the test the
    // whole trip.
    gm->BoolAfterMachineDisconnectedInstruction = true;
    script->StartAfterMachineDisconnectedtInstruction();
    gm->InstructionsNextBtn();
    EXPECT_FALSE(garage.activeSelf());
}

}  // namespace
