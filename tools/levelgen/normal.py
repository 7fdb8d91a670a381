"""The normal (wheat) series, one row per level in the order a player meets them.

Rows without `base` are files written by hand; the others are written by generate.py.
Indices 5, 16, 21, 22, 27, 32 and 33 bring their own vehicle (the gameplay places no
tractor there).
"""

from layout import (Level, bush_field, bushes, changes, deliver, drop, field, machine, off, pump, road_gates,
                    script, sign, target, tile_field, tiles)
from ways import piece
from own import NORMAL_OWN


BOARD = "Walk the farmer to the tractor and climb in."


def lines(start=None, drive=None, coupled=None, intro=None):
    """The level's own instruction lines, where the base's would tell of another layout:
    at the start, once the engine runs, once the machine is on, and before the field."""
    names = {"StartInstructions": start, "AfterTractorStartInstructions": drive,
             "AfterMachineConnectedInstructions": coupled, "FieldIntroInstructions": intro}
    return script(**{k: v for k, v in names.items() if v is not None})


NORMAL = [
    Level(0, "normal_00.json", "Plough the big field by the road, then bring the plough back and park."),
    Level(1, "normal_01.json", "Sow the ploughed field: drive the seeder along every row until the bar is full."),
    Level(2, "normal_02.json", "Take a trolley of wheat up to the mill, unload it and drive home."),
    Level(3, "normal_03.json", "Water the young plants: drive the water tank along every row."),
    Level(4, "normal_04.json", "Harvest the golden wheat with the harvester, then bring it back."),
    Level(5, "normal_05_drone.json", "Drive the car to the take-off point and fly the drone over the field to spray it."),
    Level(6, "normal_06.json", "Take the cow to the barn on the far side of the farm."),
    Level(7, "normal_07.json", "Deliver the morning milk to the dairy and come back to park."),
    Level(8, "normal_08.json", "Level the bumpy new field with the planer: fill up, pass three gates, then flatten it."),
    Level(9, "normal_09.json", "Drive through four gates and sow six long rows of seed."),
    Level(10, "normal_10.json", "Fuel up, pass five gates and plough the biggest field on the farm."),
    Level(11, "normal_11.json", "Fill up, pass the gates and bring in the last harvest of the year."),
    Level(12, "normal_12.json", "Water a bigger bed of young plants: six rows, sixteen long.",
          base="normal_03", pieces=[
              target(88), field(28.5, 36), bushes(-11.25, -15, rows=16, columns=6), sign(17.25, 108)]),
    Level(13, "normal_13.json", "Sow the widest field yet: seven long rows behind four gates.",
          base="normal_09", pieces=[
              script(MaxSliderValue=104, FieldIntroInstructions=[
                  "Seven rows are marked out across the wide field.",
                  "Drive along each row so the seeder drops a seed on every mark. Fill the bar at the top."]),
              field(33, 36, info=True), bushes(-13.5, -15, columns=7), sign(19.5, 108)]),
    Level(14, "normal_14.json", "Harvest six extra-long rows of wheat beyond the gates.",
          base="normal_11", pieces=[
              script(MaxSliderValue=100, FieldIntroInstructions=[
                  "Six long rows of golden wheat.",
                  "Drive along every row to cut it all. Fill the bar at the top."]),
              field(28.5, 40, z=110), bushes(-11.25, -17, rows=18), sign(17.25, 110)]),
    Level(15, "normal_15.json", "Plough a field wider than any before, after the pump and the gates.",
          base="normal_10", pieces=[
              target(400), field(18.4, 26.4), tiles(-8.5, -12.5, columns=18), sign(12, 108)]),
    Level(16, "normal_16.json", "Drive the hired combine harvester: fit its header and cut the big wheat field.",
          base="normal_11", pieces=[
              script(
                  StartInstructions=[
                      "The farm has hired a combine harvester for the big wheat field.",
                      "Walk the farmer to the combine and climb in."],
                  AfterTractorStartInstructions=[
                      "Fill up at the pump and drive through the gates.",
                      "The combine's header waits on the marker past the gates. Drive into it to fit it."],
                  AfterMachineConnectedInstructions=["The header is on! Follow the arrow to the wheat field."],
                  FarmingCompleteInstructions=[
                      "The harvest is in!",
                      "Take the header off at the yellow marker past the field."],
                  AfterMachineDisconnectedInstructions=[
                      "The header is off and back on its stand.",
                      "Drive back and park the combine where it started."]),
              changes({"object": "level", "add": [{"type": "Loader_Script", "fields": {"SUV": "combine"}}]},
                      # The header stands where the combine carries it once fitted.
                      {"object": "free_machine", "position": [0, 0, 70.5], "component": "MeshRenderer",
                       "fields": {"model": "combine_header"}},
                      objects=[{"id": "combine", "parent": "level", "template": "templates/combine.json",
                                "position": [0, 0.9, 0]}])]),
    Level(17, "normal_17.json", "Plough the new field out to the right: pump, six gates, then a turn off the road.",
          base="normal_10", pieces=[
              lines(start=["A new field has been cleared to the right of the road.", BOARD],
                    drive=["Fill up at the pump, then drive through the six gates.",
                           "The plough waits where the road opens out. Drive past it to hook it on."],
                    coupled=["The plough is on! Turn off the road and follow the arrow to the new field.",
                             "Drive up and down the field until the bar at the top is full."]),
              target(480), pump(0, 18), road_gates(6, first=28, step=8, sway=1.5),
              machine(0, 86, toward=(30, 150)), tile_field(20, 28, x=30, z=150), drop(8, 176)]),
    Level(18, "normal_18.json", "Sow seven long rows on the far left field, past five gates.",
          base="normal_09", pieces=[
              lines(start=["The far field on the left is ploughed and waiting for seed.", BOARD],
                    drive=["Drive through all five gates on the road.",
                           "The seeder waits past the last gate. Drive past it to hook it on."],
                    coupled=["The seeder is on! Turn left off the road and follow the arrow to the field."],
                    intro=["Seven long rows, far from the road.",
                           "Drive along each row so the seeder drops a seed on every mark."]),
              target(118), road_gates(5, first=30, step=9, sway=1.5), machine(0, 88, toward=(-30, 150)),
              bush_field(7, 18, x=-30, z=150), drop(-8, 184)]),
    Level(19, "normal_19.json", "Take the milk to the new dairy, far across the meadow on the right.",
          base="normal_07", pieces=[
              lines(start=["The new dairy across the meadow wants our milk.",
                           "Walk the farmer to the tractor. The milk is already on the trolley."],
                    drive=["The dairy is far away on the right, past the windmill.",
                           "Drive carefully over the grass and stop on the green square by the dairy."]),
              deliver(72, 190)]),
    Level(20, "normal_20.json", "Fill up, pass four gates and water the long bed at the top of the road.",
          base="normal_12", pieces=[
              lines(start=["The longest bed of young plants is at the very top of the road.", BOARD],
                    drive=["Fill up at the pump, then drive through the four gates.",
                           "The water tank waits past the gates. Drive past it so that it hooks on."]),
              target(118), pump(0, 24, side=-1), road_gates(4, first=34, step=10),
              machine(0, 96), bush_field(7, 18, z=170), drop(0, 206)]),
    NORMAL_OWN[21],
    NORMAL_OWN[22],
    Level(23, "normal_23.json", "Flatten a big rough field far to the left: pump, six gates, then off the road.",
          base="normal_08", pieces=[
              lines(start=["The big field far to the left is all bumps and stones.", BOARD],
                    drive=["Fill up at the pump, then drive through the six gates.",
                           "The planer waits where the road opens out. Drive past it to hook it on."],
                    coupled=["The planer is on! Turn left off the road and follow the arrow to the field.",
                             "Drive up and down the field until the bar at the top is full."]),
              target(450), pump(0, 20, side=-1), road_gates(6, first=30, step=8, sway=2),
              machine(0, 90, toward=(-34, 160)), tile_field(18, 30, x=-34, z=160), drop(-6, 196)]),
    Level(24, "normal_24.json", "Harvest seven rows of twenty on the hill field to the right.",
          base="normal_14", pieces=[
              lines(start=["The wheat on the hill field to the right is ripe.", BOARD],
                    drive=["Fill up at the pump, drive through the five gates and squeeze through the narrow gap.",
                           "The harvester waits past the gap. Drive past it to hook it on."],
                    coupled=["The harvester is on! Turn right off the road and follow the arrow to the wheat."],
                    intro=["Seven rows of twenty, the longest yet.",
                           "Drive along every row to cut it all. Fill the bar at the top."]),
              target(132), pump(0, 22), road_gates(5, first=30, step=8, sway=2),
              piece("narrow_gate", "narrow_gate", 0, 70),
              machine(0, 88, toward=(34, 165)), bush_field(7, 20, x=34, z=165), drop(8, 204)]),
    Level(25, "normal_25.json", "Haul a trolley of wheat to the old mill, the longest way across the farm.",
          base="normal_02", pieces=[
              lines(start=["The old mill on the far left is out of wheat.", BOARD],
                    drive=["The old mill is a long way off to the left, past the trees.",
                           "Follow the arrow and stop on the green square in the mill yard."]),
              deliver(-69, 230)]),
    Level(26, "normal_26.json", "Plough the widest field at the very top of the road, behind three gates and a bend.",
          base="normal_15", pieces=[
              lines(start=["The top field is the widest on the farm, and it needs ploughing.", BOARD],
                    drive=["Fill up at the pump and weave through the three gates, then round the bend in the fences.",
                           "The plough waits past the bend. Drive past it to hook it on."]),
              target(560), pump(0, 16, side=-1), road_gates(3, first=24, step=7, sway=2),
              piece("bend", "bend", 0, 48),
              machine(3, 86), tile_field(22, 30, z=180), drop(0, 212)]),
    NORMAL_OWN[27],
    Level(28, "normal_28.json", "Sow eight rows of twenty on the right, behind the pump and six gates.",
          base="normal_13", pieces=[
              lines(start=["The big field on the right is ready for seed.", BOARD],
                    drive=["Fill up at the pump, then drive through the six gates.",
                           "The seeder waits past the last gate. Drive past it to hook it on."],
                    coupled=["The seeder is on! Turn right off the road and drive round the bales to the field."],
                    intro=["Eight rows of twenty: the biggest sowing yet.",
                           "Drive along each row so the seeder drops a seed on every mark."]),
              target(152), pump(0, 20), road_gates(6, first=30, step=8, sway=2),
              machine(0, 90, toward=(36, 175)), bush_field(8, 20, x=36, z=175), drop(14, 212),
              piece("obstacle_bales", "obstacle_bales", 18, 132, 40)]),
    Level(29, "normal_29.json", "Take the cow to the hill barn, the farthest place on the farm.",
          base="normal_06", pieces=[
              lines(start=["A cow is waiting on the trolley: she is moving to the hill barn.", BOARD],
                    drive=["The hill barn is the farthest place on the farm, away to the right.",
                           "Drive gently round the rock and the bales, and stop on the green square by the barn."]),
              deliver(96, 250), piece("obstacle_rock", "obstacle_rock", 38, 99),
              piece("obstacle_bales", "obstacle_bales", 72, 188, 20)]),
    Level(30, "normal_30.json", "Water eight rows of twenty-two on the far left, past the pump, five gates and a narrow gap.",
          base="normal_12", pieces=[
              lines(start=["The far left bed is the biggest on the farm, and it is thirsty.", BOARD],
                    drive=["Fill up at the pump, weave through the five gates and squeeze through the narrow gap.",
                           "The water tank waits past the gap. Drive past it so that it hooks on."],
                    coupled=["The tank is full. Turn left off the road, then water every plant until the bar is full."]),
              target(168), pump(0, 24, side=-1), road_gates(5, first=32, step=8, sway=2),
              piece("narrow_gate", "narrow_gate", 0, 72),
              machine(0, 92, toward=(-38, 180)), bush_field(8, 22, x=-38, z=180), drop(-4, 222)]),
    Level(31, "normal_31.json", "The great harvest: eight rows of twenty-two on the far right, past a bend and the bales.",
          base="normal_14", pieces=[
              lines(start=["The greatest wheat field of all is ripe on the far right.", BOARD],
                    drive=["Fill up at the pump, weave through the three gates and round the bend in the fences.",
                           "The harvester waits past the bend. Drive past it to hook it on."],
                    coupled=["The harvester is on! Turn right off the road and drive round the bales to the wheat."],
                    intro=["Eight rows of twenty-two: the great harvest.",
                           "Drive along every row to cut it all. Fill the bar at the top."]),
              target(168), pump(0, 16), road_gates(3, first=24, step=6, sway=2),
              piece("bend", "bend", 0, 48),
              machine(0, 92, toward=(40, 190)), bush_field(8, 22, x=40, z=190), drop(10, 232),
              piece("obstacle_bales", "obstacle_bales", 20, 141, -30)]),
    NORMAL_OWN[32],
    NORMAL_OWN[33],
]
