// The field's information point and the introduction animation that hands over to the
// field lines when it ends.
#include "levelplay/field_intro.h"
#include "testkit/story_fixture.h"

namespace {

// Puts a boarded tractor in front of the field's information point, with a three-second
// introduction ready to play. The tests hand bodies to the trigger themselves and step the clock:
// the trigger starts the timeline, the timeline's end event opens the field lines, and
// InstructionsNextBtn reads them through.
class FieldIntro : public StoryFixture {
protected:
    void SetUp() override {
        StoryFixture::SetUp();
        Board();
        hint = gm->StartBtnAnimator->gameObject().GetComponent<eng::Image>();
        // Two lines, so the first press of the next button shows the second line and the second
        // press ends the list.
        script->FieldIntroInstructions = {"This is the field.", "Sow every row."};

        intro = &game->CreateObject("FieldIntro");
        // The introduction starts switched off, so its timeline cannot run before the trigger
        // switches the object on.
        intro->SetActive(false);
        timeline = &intro->AddComponent<eng::TimelineAnimation>();
        timeline->length = 3;
        // A time followed by a position: z goes from 0 at the start to 40 at 3 seconds, so it is
        // already past 30 at 2.9.
        timeline->keyframeSpecs = {"0 0 20 0", "3 0 10 40"};
        // The event names its component and method as text and sits at 3 seconds, the very end of
        // the timeline's length; renaming either one means changing this string too.
        timeline->eventSpecs = {"3 FieldIntroAnimFunctions.StartIntro"};
        intro->AddComponent<game::FieldIntroAnimFunctions>();
        script->FieldIntroAnimation = *intro;

        info = &game->CreateObject("FieldInfo");
        info->transform().SetPosition({0, -50, 0});
        info->AddComponent<eng::BoxCollider>().isTrigger = true;
        infoTrigger = &info->AddComponent<game::FieldInfoTrigger>();

        // Driving to the field with the machine on: the driving screen is up.
        gm->Drive_Canvas->SetActive(true);
        gm->Drive_Camera->SetActive(true);
        gm->Drive_PlayingButtons->SetActive(true);
        script->DirectionsTowardsField->SetActive(true);
        // The tractor starts free, so a kinematic body later on can be put down to the
        // introduction.
        body->isKinematic = false;
    }

    eng::Image* hint = nullptr;
    eng::GameObject* intro = nullptr;
    eng::TimelineAnimation* timeline = nullptr;
    eng::GameObject* info = nullptr;
    game::FieldInfoTrigger* infoTrigger = nullptr;
};

TEST_F(FieldIntro, OnlyTheHitchStartsTheIntroduction) {
    // "tractorBack" differs from the accepted tag in its first letter's case alone, so the match
    // has to be case-sensitive. The refused bodies share one trigger, which must stay armed after
    // each of them.
    for (const char* tag : {"PlayerCollider", "FarmerCollider", "Machine", "tractorBack"}) {
        infoTrigger->OnTriggerEnter(Body(tag));
        EXPECT_FALSE(intro->activeSelf()) << tag;
        EXPECT_TRUE(info->GetComponent<eng::BoxCollider>()->enabled()) << tag;
    }
    infoTrigger->OnTriggerEnter(Body("TractorBack"));
    EXPECT_FALSE(info->GetComponent<eng::BoxCollider>()->enabled()) << "fires once";
    EXPECT_TRUE(intro->activeSelf());
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_TRUE(gm->BoolFieldIntroInstruction);
    EXPECT_FALSE(script->DirectionsTowardsField->activeSelf());
}

TEST_F(FieldIntro, TheTractorIsHeldAndTheDrivingViewOffUntilTheAnimationEnds) {
    infoTrigger->OnTriggerEnter(Body("TractorBack"));
    game.Step(2.9);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(gm->Drive_Canvas->activeSelf());
    EXPECT_FALSE(gm->Drive_Camera->activeSelf());
    EXPECT_FALSE(gm->MissionStartInstructions->activeSelf());
    EXPECT_TRUE(intro->activeSelf());
    EXPECT_GT(intro->transform().localPosition().z, 30) << "the animation moves its view over the field";

    // The clock goes from 2.9 to 3.1 seconds, across the event at 3.
    game.Step(0.2);
    EXPECT_FALSE(intro->activeSelf()) << "the animation's end event switches it off";
    EXPECT_TRUE(gm->Drive_Canvas->activeSelf());
    EXPECT_TRUE(gm->Drive_Camera->activeSelf());
    EXPECT_FALSE(gm->Drive_PlayingButtons->activeSelf());
    EXPECT_TRUE(gm->MissionStartInstructions->activeSelf());
    EXPECT_EQ(gm->StartMissionInstructionsText->text, "This is the field.");
    EXPECT_FALSE(hint->enabled()) << "the engine-start hint hides while the field lines are read";
    EXPECT_TRUE(gm->StartBtnAnimator->GetBool("GoLeft"));
    // The end of the animation does not release the tractor; that waits for the last field line.
    EXPECT_TRUE(body->isKinematic);
}

TEST_F(FieldIntro, TheFieldLinesEndWithTheTractorFreeAndTheHintBack) {
    infoTrigger->OnTriggerEnter(Body("TractorBack"));
    game.Step(3.1);
    gm->InstructionsNextBtn();
    EXPECT_EQ(gm->StartMissionInstructionsText->text, "Sow every row.");
    EXPECT_TRUE(body->isKinematic);
    gm->InstructionsNextBtn();
    EXPECT_FALSE(gm->BoolFieldIntroInstruction);
    EXPECT_FALSE(gm->MissionStartInstructions->activeSelf());
    EXPECT_TRUE(gm->Drive_PlayingButtons->activeSelf());
    EXPECT_TRUE(hint->enabled());
    EXPECT_FALSE(body->isKinematic);
    // The counter is shared by the instruction lists, so it has to be back at 0 for the next list
    // to open on its first line.
    EXPECT_EQ(script->instructionCounter(), 0);
}

}  // namespace
