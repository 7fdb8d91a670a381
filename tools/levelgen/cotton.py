"""The cotton series, one row per level in the order a player meets them (see normal.py).

From level 8 on the ways grow harder: pieces in the way (hay bales, rocks, fence runs, a narrow
gate, bends; ways.py), a second pump, fields further off and bigger. Indices 16, 21, 22, 27,
32 and 33 bring their own vehicle."""

from layout import Level, bushes, changes, field, gates, move, off, script, sign, target, tiles
from own import COTTON_OWN
from ways import gate_in_fence, piece, pump_stop, road, shift

# What moves with a field that is further off, by base level.
FIELD_PLOUGH = ("field", "field_done_sign", "uncoupling_point", "turning_place", "final_direction", "directions_field")
FIELD_BUSH = ("field", "field_done_sign", "uncoupling_point", "final_direction", "directions_field")
FIELD_INTRO = FIELD_BUSH + ("field_info", "field_intro")


def start_lines(*lines):
    return script(AfterTractorStartInstructions=list(lines))


COTTON = [
    Level(0, "cotton_00.json", "Plough the first field of the cotton farm, then park the tractor."),
    Level(1, "cotton_01.json", "Flatten the rough ground with the planer so the cotton can grow."),
    Level(2, "cotton_02.json", "Pass the three gates and sow the cotton seed along every row."),
    Level(3, "cotton_03.json", "Fill up at the pump and water every young cotton plant."),
    Level(4, "cotton_04.json", "Take a trolley of wheat to the mill and drive home."),
    Level(5, "cotton_05_drone.json", "Fly the spraying drone over the cotton to keep the pests away."),
    Level(6, "cotton_06.json", "Fill up, pass the gates and pick the ripe white cotton."),
    Level(7, "cotton_07.json", "Bring the lost cow back to the barn and park the tractor."),
    Level(8, "cotton_08.json", "A rock has rolled onto the road: steer round it, pass the gates and sow six rows.",
          base="cotton_02", pieces=[
              start_lines("A rock has rolled onto the road. Steer round it.",
                          "Then drive through the three gates and hook on the seeder past them."),
              script(MaxSliderValue=76, FieldIntroInstructions=[
                  "Six rows are marked for cotton seed.",
                  "Drive along each row so the seeder drops a seed on every mark."]),
              field(28.5, 32, info=True), bushes(-11.25, -13, columns=6), sign(17.25, 108),
              piece("rock", "obstacle_rock", 0.5, 18)]),
    Level(9, "cotton_09.json", "Hay bales stand on the road twice: drive round them and plough a wider field.",
          base="cotton_00", pieces=[
              start_lines("The hay bales are still out on the road. Drive round them.",
                          "The plough waits at the end of the road. Drive past it so that it hooks on."),
              target(220), field(12.4, 22.4), tiles(-5.5, -10.5, rows=22, columns=12), sign(9.2, 108),
              piece("bales", "obstacle_bales", -1, 28), piece("bales_2", "obstacle_bales", 2, 58)]),
    Level(10, "cotton_10.json", "Fill up, squeeze through the narrow gate and water seven rows of cotton.",
          base="cotton_03", pieces=[
              start_lines("Fill up at the petrol pump on the way.",
                          "A fence closes the road but for a narrow gate. Steer through it slowly."),
              target(92), field(33, 32), bushes(-13.5, -13, columns=7), sign(19.5, 108),
              piece("gate", "narrow_gate", 0, 56)]),
    Level(11, "cotton_11.json", "Take the wheat to the mill past a stack of bales and a rock in the meadow.",
          base="cotton_04", pieces=[
              start_lines("Take the wheat across the meadow to the mill.",
                          "Hay bales and a big rock lie on the way. Keep the trolley clear of them."),
              piece("bales", "obstacle_bales", 14.5, 40, 20), piece("rock", "obstacle_rock", 35.5, 96)]),
    Level(12, "cotton_12.json", "The road bends between two fences: wind through and pick seven long rows.",
          base="cotton_06", pieces=[
              start_lines("Fill up at the pump. The road bends right, then left, between two fences.",
                          "The harvester waits past the bend. Drive past it to hook it on."),
              script(MaxSliderValue=104, AfterMachineConnectedInstructions=[
                  "The harvester is on! Follow the arrow to the cotton field."], FieldIntroInstructions=[
                  "Seven long rows of cotton.", "Drive along every row to pick it all. Fill the bar at the top."]),
              off("checkpoints"), field(33, 36, info=True), bushes(-13.5, -15, columns=7), sign(19.5, 108),
              piece("bend", "bend", 0, 46)]),
    Level(13, "cotton_13.json", "Round the rock, past the pump and round the long fence to a bigger field.",
          base="cotton_01", pieces=[
              start_lines("Fill up at the petrol pump, then steer round the rock.",
                          "The blue planer waits at the end of the road. Drive past it to hook it on."),
              script(MaxSliderValue=300, AfterMachineConnectedInstructions=[
                  "The planer is on! A long fence stands before the field: go round its end.",
                  "Drive up and down the field until the bar at the top is full."]),
              field(14.4, 24.4), tiles(-6.5, -11.5, rows=24, columns=14), sign(10.2, 108),
              piece("rock", "obstacle_rock", -0.5, 34), piece("fence", "obstacle_fence", -2, 88)]),
    Level(14, "cotton_14.json", "Bring the cow to the barn round the fence and the rock in the meadow.",
          base="cotton_07", pieces=[
              start_lines("The barn is to the left, across the meadow.",
                          "A fence and a rock stand in the way. Drive round them gently."),
              piece("fence", "obstacle_fence", -20, 40, -28), piece("rock", "obstacle_rock", -40, 74)]),
    Level(15, "cotton_15.json", "Past the bales, three gates and a narrow gate, then fill up before the field.",
          base="cotton_02", pieces=[
              start_lines("Steer round the hay bales and drive through the three gates.",
                          "Then through the narrow gate: the seeder waits past it."),
              script(MaxSliderValue=90, AfterMachineConnectedInstructions=[
                  "The seeder is on! Fill up at the pump before the field."], FieldIntroInstructions=[
                  "Six long rows are marked for cotton seed.",
                  "Drive along each row so the seeder drops a seed on every mark."]),
              field(28.5, 36, info=True), bushes(-11.25, -15, rows=16, columns=6), sign(17.25, 108),
              piece("bales", "obstacle_bales", 1, 18), piece("gate", "narrow_gate", 0, 58), pump_stop("pump", 0, 82)]),
    COTTON_OWN[16],
    Level(17, "cotton_17.json", "The far field: fill up, round the bales, through three gates, round a rock and more bales.",
          base="cotton_00", pieces=[
              start_lines("Fill up at the new pump, steer round the bales and pass the three gates.",
                          "The plough waits at the end of the road. The field lies far beyond it."),
              target(300), shift("cotton_00", 0, 40, *FIELD_PLOUGH), field(14.4, 24.4),
              tiles(-6.5, -11.5, rows=24, columns=14), sign(10.2, 148), road("road_far", 0, 170, 8, 66),
              pump_stop("pump", 0, 20), piece("bales", "obstacle_bales", 1, 32), gates((0, 46), (0, 54), (0, 62)),
              piece("rock", "obstacle_rock", 0.5, 90),
              piece("bales_2", "obstacle_bales", -1, 112)]),
    Level(18, "cotton_18.json", "Two pumps and a bend on the way to eight rows of thirsty cotton.",
          base="cotton_03", pieces=[
              start_lines("Fill up at the pump. The road bends right, then left, between two fences.",
                          "The water tank waits past the bend. Drive past it to hook it on."),
              script(MaxSliderValue=106, AfterMachineConnectedInstructions=[
                  "The tank is full. Top up the fuel at the second pump, then water every plant."]),
              field(37.5, 32), bushes(-15.75, -13, columns=8), sign(21.75, 108),
              piece("bend", "bend", 0, 46), pump_stop("pump_2", 0, 84)]),
    Level(19, "cotton_19.json", "Through the gates and the narrow gate, round two rocks to the far cotton field.",
          base="cotton_06", pieces=[
              start_lines("Fill up at the pump and drive through the four gates.",
                          "Then through the narrow gate in the fence: the harvester waits past it."),
              script(MaxSliderValue=132, AfterMachineConnectedInstructions=[
                  "The harvester is on! Two rocks lie before the far field: steer round them."], FieldIntroInstructions=[
                  "Seven rows of cotton, longer than ever.", "Drive along every row to pick it all. Fill the bar at the top."]),
              shift("cotton_06", 0, 26, *FIELD_INTRO), field(33, 40, info=True), bushes(-13.5, -19, rows=20, columns=7),
              sign(19.5, 134), move("field_info", 0, 115), road("road_far", 0, 165, 8, 56), piece("gate", "narrow_gate", 0, 62),
              piece("rock", "obstacle_rock", -1, 88), piece("rock_2", "obstacle_rock", 2.5, 104)]),
    Level(20, "cotton_20.json", "Deliver the milk to the dairy past the bales and round the fence by the yard.",
          base="normal_07", pieces=[
              changes({"object": "briefing", "template": "templates/briefing_cotton.json"}),
              script(StartInstructions=["The cotton farm's cows gave plenty of milk.",
                                        "Walk the farmer to the tractor. The milk is already on the trolley."],
                     AfterTractorStartInstructions=["The dairy is at the top of the farm, to the left.",
                                                    "Steer round the bales and the fence, and stop on the green square."]),
              piece("bales", "obstacle_bales", -12, 42, -16), piece("fence", "obstacle_fence", -27, 94, -16)]),
    COTTON_OWN[21],
    COTTON_OWN[22],
    Level(23, "cotton_23.json", "Round the rock and the bend, through a gate in a long fence, then plane the far field.",
          base="cotton_01", pieces=[
              start_lines("Fill up, steer round the rock and wind through the bend.",
                          "The blue planer waits past the bend. Drive past it to hook it on."),
              script(MaxSliderValue=320, AfterMachineConnectedInstructions=[
                  "The planer is on! A long fence closes the way but for a narrow gate.",
                  "Drive up and down the field beyond it until the bar is full."]),
              shift("cotton_01", 0, 30, *FIELD_PLOUGH), field(14.4, 26.4), tiles(-6.5, -12.5, rows=26, columns=14),
              sign(10.2, 138), road("road_far", 0, 170, 8, 66), piece("rock", "obstacle_rock", 1, 10),
              piece("bend", "bend", 0, 46), gate_in_fence("gate", 0, 100)]),
    Level(24, "cotton_24.json", "Two pumps, three gates, a rock and a bend before the seeder, then eight long rows.",
          base="cotton_02", pieces=[
              start_lines("Fill up at the pump, drive through the three gates and round the rock.",
                          "Then wind through the bend: the seeder waits past it."),
              script(MaxSliderValue=120, AfterMachineConnectedInstructions=[
                  "The seeder is on! Fill up again at the pump before the field."], FieldIntroInstructions=[
                  "Eight long rows are marked for cotton seed.",
                  "Drive along each row so the seeder drops a seed on every mark."]),
              shift("cotton_02", 0, 16, "coupling_point", "free_machine", *FIELD_INTRO), field(37.5, 36, info=True),
              bushes(-15.75, -15, rows=16, columns=8), sign(21.75, 124), road("road_far", 0, 150, 8, 30),
              pump_stop("pump", 0, 16), piece("rock", "obstacle_rock", -1.5, 36), piece("bend", "bend", 0, 52),
              pump_stop("pump_2", 0, 96)]),
    Level(25, "cotton_25.json", "The bend the other way, a fence across the way and the widest field to plough.",
          base="cotton_00", pieces=[
              start_lines("Fill up at the pump. The road bends left, then right, between two fences.",
                          "The plough waits past the bend. Drive past it so that it hooks on."),
              script(MaxSliderValue=380, AfterMachineConnectedInstructions=[
                  "The plough is on! A fence stands across the way: go round its end.",
                  "Drive up and down the field until the bar at the top is full."]),
              shift("cotton_00", 0, 22, *FIELD_PLOUGH), field(16.4, 26.4), tiles(-7.5, -12.5, rows=26, columns=16),
              sign(11.2, 130), road("road_far", 0, 165, 8, 56), pump_stop("pump", 0, 22),
              piece("bend", "bend_left", 0, 46), piece("fence", "obstacle_fence", 3, 94)]),
    Level(26, "cotton_26.json", "The mill has moved far up the farm: take the wheat through two gates, round bales, a rock and a fence.",
          base="cotton_04", pieces=[
              start_lines("The mill is far up the farm, to the right. Pass the two gates in the meadow.",
                          "Bales, a rock and a fence stand on the way. Keep the trolley clear of them."),
              shift("cotton_04", 14, 40, "delivery_point", "yard", "mill", "mill_silo"),
              changes({"object": "road_0", "position": [30, 0, 164]},
                      {"object": "road_0", "component": "MeshRenderer", "fields": {"size": [60, 1, 8]}}),
              road("road_far", 0, 150, 8, 28), piece("bales", "obstacle_bales", 14.6, 40, 20), gates((20, 58), (25.7, 75)),
              piece("rock", "obstacle_rock", 38, 104), piece("fence", "obstacle_fence", 50, 137, 20)]),
    COTTON_OWN[27],
    Level(28, "cotton_28.json", "A bend, two pumps and a gate in a long fence before nine rows of cotton to water.",
          base="cotton_03", pieces=[
              start_lines("Fill up at the pump and wind through the bend.",
                          "The water tank waits past the bend. Drive past it to hook it on."),
              script(MaxSliderValue=136, AfterMachineConnectedInstructions=[
                  "The tank is full. Fill up at the second pump and pass the narrow gate in the long fence.",
                  "Then water every plant of the far field until the bar is full."]),
              shift("cotton_03", 0, 30, *FIELD_BUSH), field(42, 36), bushes(-18, -15, rows=16, columns=9),
              sign(24, 138), road("road_far", 0, 170, 8, 66), piece("bend", "bend", 0, 46), pump_stop("pump_2", 0, 86),
              gate_in_fence("gate", 0, 104)]),
    Level(29, "cotton_29.json", "Bales, the bend the other way and a fence across the way to eight rows twenty-two long.",
          base="cotton_06", pieces=[
              start_lines("Fill up at the pump, then steer round the bales.",
                          "The road bends left, then right: the harvester waits past the bend."),
              script(MaxSliderValue=166, AfterMachineConnectedInstructions=[
                  "The harvester is on! Go round the end of the fence before the field."], FieldIntroInstructions=[
                  "Eight rows of cotton, twenty-two plants long.", "Drive along every row to pick it all. Fill the bar at the top."]),
              off("checkpoints"), shift("cotton_06", 0, 18, *FIELD_INTRO), field(37.5, 44, info=True),
              bushes(-15.75, -21, rows=22, columns=8), sign(21.75, 126), move("field_info", 0, 105),
              road("road_far", 0, 160, 8, 46),
              piece("bales", "obstacle_bales", 1, 12), piece("bend", "bend_left", 0, 44),
              piece("fence", "obstacle_fence", -3, 86)]),
    Level(30, "cotton_30.json", "Take the cow to the far barn round the bales, through a gate in a long fence and round a rock.",
          base="cotton_07", pieces=[
              start_lines("The barn is far to the left, across the meadow.",
                          "Steer round the bales, through the narrow gate and round the rock."),
              shift("cotton_07", -20, 40, "delivery_point", "yard", "barn", "barn_fence"),
              changes({"object": "road_0", "position": [-36, 0, 136]},
                      {"object": "road_0", "component": "MeshRenderer", "fields": {"size": [72, 1, 8]}}),
              piece("bales", "obstacle_bales", -14, 26, -28),
              gate_in_fence("gate", -30, 56.7, -28), piece("rock", "obstacle_rock", -55, 104)]),
    Level(31, "cotton_31.json", "The last sowing: bales, gates, the narrow gate, a fence, two pumps and nine long rows.",
          base="cotton_02", pieces=[
              start_lines("Fill up, steer round the bales and drive through the three gates.",
                          "Then through the narrow gate: the seeder waits past it."),
              script(MaxSliderValue=170, AfterMachineConnectedInstructions=[
                  "The seeder is on! Round the fence, fill up again and round the rock to the far field."],
                  FieldIntroInstructions=["Nine long rows are marked for cotton seed.",
                                          "Drive along each row so the seeder drops a seed on every mark."]),
              shift("cotton_02", 0, 36, *FIELD_INTRO), field(42, 40, info=True), bushes(-18, -19, rows=20, columns=9),
              sign(24, 144), move("field_info", 0, 125), road("road_far", 0, 175, 8, 76), pump_stop("pump", 0, 14), piece("bales", "obstacle_bales", -1, 22),
              piece("gate", "narrow_gate", 0, 60), piece("fence", "obstacle_fence", -4, 90), pump_stop("pump_2", 0, 102),
              piece("rock", "obstacle_rock", 2, 114)]),
    COTTON_OWN[32],
    COTTON_OWN[33],
]
