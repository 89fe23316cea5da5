object SiegerWnd: TSiegerWnd
  Left = 290
  Top = 196
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'Auswertung ...'
  ClientHeight = 230
  ClientWidth = 348
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Icon.Data = {file '../resources/MainIcon.ico'}
  Position = poScreenCenter
  OnActivate = FormActivate
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    Left = 16
    Top = 16
    Width = 313
    Height = 153
    BevelInner = bvRaised
    BevelOuter = bvLowered
    Caption = ''
    TabOrder = 0
    object Label1: TLabel
      Left = 24
      Top = 16
      Width = 168
      Height = 49
      Alignment = taCenter
      AutoSize = False
      Caption = 'Hier nun die Auswertung der Treffer des frustrierten Studenten.'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = []
      ParentFont = False
      WordWrap = True
    end
    object Label2: TLabel
      Left = 24
      Top = 80
      Width = 121
      Height = 13
      AutoSize = False
      Caption = 'Sch'#252'sse:'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = []
      ParentFont = False
    end
    object Label3: TLabel
      Left = 32
      Top = 112
      Width = 129
      Height = 13
      AutoSize = False
      Caption = 'Treffer:'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = []
      ParentFont = False
    end
    object Panel2: TPanel
      Left = 208
      Top = 16
      Width = 81
      Height = 81
      BevelInner = bvLowered
      Caption = ''
      TabOrder = 0
      object Image1: TImage
        Left = 8
        Top = 8
        Width = 65
        Height = 65
        Picture.Data = {file '../resources/HamsterPortrait.bmp'}
        Stretch = True
      end
    end
  end
  object BitBtn1: TBitBtn
    Left = 136
    Top = 192
    Width = 75
    Height = 25
    TabOrder = 1
    Kind = bkOK
  end
  object WavePlay1: TWavePlay
    SoundName = 'Sieger'
    SoundType = sndResource
    PlayMode = sndPlayAsync
    Left = 32
    Top = 184
  end
end
